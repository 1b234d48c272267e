#pragma once

#include <string>

// One item of a hero catalogue: its id (the template object's name) and its icon's sprite path.
struct HeroItemData {
    std::string id;
    std::string sprite;
};
