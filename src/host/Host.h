#pragma once

// Everything a command uses of the host, in one include.
#include "host/Application.h"
#include "host/Chart.h"
#include "host/CommandBars.h"
#include "host/Constants.h"
#include "host/Error.h"
#include "host/Format.h"
#include "host/PageSetup.h"
#include "host/Range.h"
#include "host/Shapes.h"
#include "host/Validation.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"
