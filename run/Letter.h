#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T> class FieldSet;
}

// Marks one of a letter pickup's models with the character it shows.
class Letter : public engine::Component {
public:
    char letter = ' ';

    static void DeclareFields(engine::FieldSet<Letter>& fields);
};
