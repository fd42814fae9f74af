// Precompiled for every test source: the heavy headers nearly all of them include (GoogleTest,
// the JSON library most of them read events with, the standard containers), parsed once per
// build instead of once per test file. Every file still pays, at its end, for the templates these
// headers' inline code uses, whether the file uses them or not: GoogleTest's mocks (no test uses
// them, and they cost every file about 0.2 s) stay out; the JSON library (0.4 s) stays, as more
// than half of the test files read events.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
