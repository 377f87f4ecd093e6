#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/Layout.h"
#include "host/Host.h"
#include "host/UserActions.h"

namespace tallowin::host {

// A class list typed into the Raw Score sheet by the user, a name a row
// from the first student's row, numbered from 1.
inline void typeClassList(UserActions& user, Worksheet& raw, std::initializer_list<std::string_view> names) {
  int row = layout::kFirstStudentRow;
  for (std::string_view name : names) {
    user.typeIn(raw, {row, layout::kNumberCol}, std::to_string(row - 2));
    user.typeIn(raw, {row, layout::kNameCol}, name);
    ++row;
  }
}

}  // namespace tallowin::host
