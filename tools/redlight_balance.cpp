// Balance of Red Light, Green Light, headless and seeded: the three reference people against every
// CPU difficulty, two equal people against each other and an idle player (balance::RunPeople);
// how a person plays is in tools/red_light_bot.h.
//
//   recess_redlight_balance [--matches N] [--seed S] [--jobs J]
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "tools/balance_harness.h"
#include "tools/red_light_bot.h"

int main(int argc, char** argv) {
  return balance::RunPeople(
      argc, argv,
      {.title = "Red Light, Green Light",
       .game = Game::game::GreenRedLight,
       .player = "taps the lit step button at the person's sustained rate from their reaction time "
                 "after green; plans the last tap two timing deviations before red (0.8 s after "
                 "the first warning flash), off by the timing error",
       .makePlayer = [](engine::Engine& e, uint64_t seed, const balance::Person& person,
                        int side) -> balance::Player {
         auto bot = std::make_shared<RedLightBot>(e, side, seed, person);
         return [bot](engine::Engine&, std::vector<engine::InputEvent>& events) {
           bot->BeforeFrame(events);
         };
       }});
}
