// Precompiled for every test source: the heavy headers nearly all of them include (GoogleTest,
// the JSON library through the engine's event log, the standard containers), parsed once per
// build instead of once per test file.
#pragma once

#include <gmock/gmock.h>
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
