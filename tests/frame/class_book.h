#pragma once

// The class workbook for the frame's commands: the prepared workbook on a
// host of a given version, as the workbook that holds the macros, with its
// host-version marker not yet stamped, as no start-up has run on it.
#include <memory>
#include <string_view>

#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"

namespace tallowin::frametest {

class ClassBook : public testing::ClassWorkbook {
 public:
  explicit ClassBook(std::string_view hostVersion = "11.0", std::shared_ptr<host::WorkbookFiles> files = nullptr)
      : testing::ClassWorkbook(host::hostOfVersion(hostVersion), host::Services{.files = std::move(files)}) {
    withSettingsUnprotected([&] { settings().Range(layout::kVersionMarker).ClearContents(); });
    app.setThisWorkbook(&book);
  }
};

}  // namespace tallowin::frametest
