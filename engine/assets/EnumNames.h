#pragma once

#include <string_view>

namespace engine {

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// Specialise for an enum to let content name its values instead of using numbers:
//
//   template <> struct engine::EnumNames<Difficulty> {
//       static constexpr engine::EnumEntry<Difficulty> kEntries[] = {
//           {"Easy", Difficulty::Easy}, {"Hard", Difficulty::Hard}};
//   };
//
// An enum with names accepts only its listed values (by name or by number) and is written by
// name; one without accepts any number in the range of its underlying type.
template <class E>
struct EnumNames {};

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::kEntries[0].name;
    EnumNames<E>::kEntries[0].value;
};

}  // namespace engine
