/*
 * Maps scene class names to their createScene functions in one constant table and looks a name up
 * by walking it in order. The table stores only function pointers, so no scene is built until a
 * caller invokes the factory it got back. A caller must be ready for nullptr, which stands for
 * both an unknown name and a row without a factory.
 */
#include "GameRoutes.h"

#include <cstring>

#include "Level_Screen.h"
#include "Level_Screen2.h"
#include "Mini_Game_Level.h"
#include "arcade/Fishing_View.h"
#include "arcade/Hole_Game_View.h"
#include "arcade/Water_Jump.h"
#include "maze/Maze_View.h"
#include "minigames/ABCD_Shadow.h"
#include "minigames/Color_Book.h"
#include "minigames/Dance_View.h"
#include "minigames/Fire_Camp_Party.h"
#include "minigames/MachingPuzzel_View1.h"
#include "minigames/Memory_View.h"
#include "minigames/Pop_It_Puzzle.h"
#include "minigames/Skeleton_Puzzel.h"
#include "platform/core/Log.h"
#include "story/BathView.h"
#include "story/Care_View.h"
#include "story/Character_DressUp.h"
#include "story/Egg_Crack_View.h"
#include "story/Fish_Cleaning.h"
#include "story/Injury_View.h"
#include "story/Rescue_View.h"

namespace {

// One row per game scene; each game adds its createScene here when it is built.
constexpr GameRoute kRoutes[] = {
    {"Egg_Crack_View", &Egg_Crack_View::createScene},
    {"Skeleton_Puzzel", &Skeleton_Puzzel::createScene},
    {"Fish_Cleaning", &Fish_Cleaning::createScene},
    {"Fire_Camp_Party", &Fire_Camp_Party::createScene},
    {"Water_Jump", &Water_Jump::createScene},
    {"Dance_View", &Dance_View::createScene},
    {"Hole_Game_View", &Hole_Game_View::createScene},
    {"ABCD_Shadow", &ABCD_Shadow::createScene},
    {"Pop_It_Puzzle", &Pop_It_Puzzle::createScene},
    {"MachingPuzzel_View1", &MachingPuzzel_View1::createScene},
    {"Maze_View", &Maze_View::createScene},
    {"Memory_View", &Memory_View::createScene},
    {"Color_Book", &Color_Book::createScene},
    {"Level_Screen", &Level_Screen::createScene},
    {"Mini_Game_Level", &Mini_Game_Level::createScene},
    // The list itself, where the celebration's last row leads.
    {"Level_Screen2", &Level_Screen2::createScene},
    // The care scenes the egg hub hands over to.
    {"Care_View", &Care_View::createScene},
    {"Rescue_View", &Rescue_View::createScene},
    {"Character_DressUp", &Character_DressUp::createScene},
    {"Injury_View", &Injury_View::createScene},
    {"Fishing_View", &Fishing_View::createScene},
    {"BathView", &BathView::createScene},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run and callers may keep it.
std::span<const GameRoute> gameRoutes() { return kRoutes; }

// The comparison is by characters and case-sensitive: "Maze_View" finds its row, while "maze_view"
// or an empty name falls through to the last log line and nullptr.
SceneFactory gameScene(const std::string& name) {
    for (const GameRoute& r : kRoutes) {
        if (name == r.name) {
            // A row may hold a null factory; it is logged here and the null is still returned, so
            // callers test one value for both cases.
            if (!r.create) platform::log("%s is not available yet", r.name);
            return r.create;
        }
    }
    platform::log("%s is not available yet", name.c_str());
    return nullptr;
}
