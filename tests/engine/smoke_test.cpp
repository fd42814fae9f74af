/*
 * Runs one 1/60 s frame without input; passes if nothing crashes.
 */
#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(Smoke, Builds) { engine::Engine e; e.RunFrame(1.0/60, {}); SUCCEED(); }
