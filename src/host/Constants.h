#pragma once

// The host's constants, with the numbers the spreadsheet publishes for them.
// Unscoped enums so a command writes them as the add-in's source does
// (xlPasteValues, xlEdgeLeft); each enum is its own type, so an argument of
// the wrong kind does not compile.
namespace tallowin::host {

enum XlDirection : int { xlUp = -4162, xlDown = -4121, xlToLeft = -4159, xlToRight = -4161 };
enum XlInsertShiftDirection : int { xlShiftDown = -4121, xlShiftToRight = -4161 };
enum XlDeleteShiftDirection : int { xlShiftUp = -4162, xlShiftToLeft = -4159 };

enum XlPasteType : int {
  xlPasteAll = -4104,
  xlPasteFormulas = -4123,
  xlPasteValues = -4163,
  xlPasteFormats = -4122,
};
enum XlPasteSpecialOperation : int {
  xlPasteSpecialOperationNone = -4142,
  xlPasteSpecialOperationAdd = 2,
  xlPasteSpecialOperationSubtract = 3,
  xlPasteSpecialOperationMultiply = 4,
  xlPasteSpecialOperationDivide = 5,
};
enum XlCutCopyMode : int { xlCutCopyNone = 0, xlCopy = 1, xlCut = 2 };

enum XlBordersIndex : int {
  xlDiagonalDown = 5,
  xlDiagonalUp = 6,
  xlEdgeLeft = 7,
  xlEdgeTop = 8,
  xlEdgeBottom = 9,
  xlEdgeRight = 10,
  xlInsideVertical = 11,
  xlInsideHorizontal = 12,
};
enum XlLineStyle : int {
  xlContinuous = 1,
  xlDash = -4115,
  xlDashDot = 4,
  xlDashDotDot = 5,
  xlDot = -4118,
  xlDouble = -4119,
  xlSlantDashDot = 13,
  xlLineStyleNone = -4142,
};
enum XlBorderWeight : int { xlHairline = 1, xlThin = 2, xlMedium = -4138, xlThick = 4 };
enum XlColorIndex : int { xlColorIndexAutomatic = -4105, xlColorIndexNone = -4142 };

enum XlHAlign : int {
  xlHAlignGeneral = 1,
  xlHAlignLeft = -4131,
  xlHAlignCenter = -4108,
  xlHAlignRight = -4152,
  xlHAlignFill = 5,
  xlHAlignJustify = -4130,
  xlHAlignCenterAcrossSelection = 7,
  xlHAlignDistributed = -4117,
};
enum XlVAlign : int {
  xlVAlignTop = -4160,
  xlVAlignCenter = -4108,
  xlVAlignBottom = -4107,
  xlVAlignJustify = -4130,
  xlVAlignDistributed = -4117,
};
// The short names the add-in also uses for alignments.
inline constexpr XlHAlign xlLeft = xlHAlignLeft;
inline constexpr XlHAlign xlRight = xlHAlignRight;
inline constexpr XlHAlign xlCenterAcrossSelection = xlHAlignCenterAcrossSelection;
inline constexpr int xlCenter = -4108;
inline constexpr XlVAlign xlTop = xlVAlignTop;
inline constexpr XlVAlign xlBottom = xlVAlignBottom;

enum XlSortOrder : int { xlAscending = 1, xlDescending = 2 };
enum XlYesNoGuess : int { xlGuess = 0, xlYes = 1, xlNo = 2 };
enum XlSortOrientation : int { xlTopToBottom = 1, xlLeftToRight = 2 };
enum XlSortMethod : int { xlPinYin = 1, xlStroke = 2 };

enum XlDVType : int {
  xlValidateInputOnly = 0,
  xlValidateWholeNumber = 1,
  xlValidateDecimal = 2,
  xlValidateList = 3,
  xlValidateDate = 4,
  xlValidateTime = 5,
  xlValidateTextLength = 6,
  xlValidateCustom = 7,
};
enum XlDVAlertStyle : int { xlValidAlertStop = 1, xlValidAlertWarning = 2, xlValidAlertInformation = 3 };
enum XlFormatConditionOperator : int {
  xlBetween = 1,
  xlNotBetween = 2,
  xlEqual = 3,
  xlNotEqual = 4,
  xlGreater = 5,
  xlLess = 6,
  xlGreaterEqual = 7,
  xlLessEqual = 8,
};
enum XlIMEMode : int {
  xlIMEModeNoControl = 0,
  xlIMEModeOn = 1,
  xlIMEModeOff = 2,
  xlIMEModeDisable = 3,
  xlIMEModeHiragana = 4,
  xlIMEModeKatakana = 5,
  xlIMEModeKatakanaHalf = 6,
  xlIMEModeAlphaFull = 7,
  xlIMEModeAlpha = 8,
  xlIMEModeHangulFull = 9,
  xlIMEModeHangul = 10,
};

enum MsoControlType : int { msoControlButton = 1, msoControlPopup = 10 };

enum XlAxisType : int { xlCategory = 1, xlValue = 2, xlSeriesAxis = 3 };
enum XlAxisCrosses : int {
  xlAxisCrossesAutomatic = -4105,
  xlAxisCrossesCustom = -4114,
  xlAxisCrossesMaximum = 2,
  xlAxisCrossesMinimum = 4,
};
enum XlScaleType : int { xlScaleLinear = -4132, xlScaleLogarithmic = -4133 };
enum XlDisplayUnit : int {
  xlNone = -4142,
  xlHundreds = -2,
  xlThousands = -3,
  xlTenThousands = -4,
  xlHundredThousands = -5,
  xlMillions = -6,
};

enum XlChartType : int {
  xlArea = 1,
  xlLine = 4,
  xlPie = 5,
  xlColumnClustered = 51,
  xlBarClustered = 57,
  xlLineMarkers = 65,
  xlXYScatter = -4169,
};

// Shapes and form controls.
enum MsoShapeType : int { msoChart = 3, msoFormControl = 8, msoOLEControlObject = 12 };
enum XlFormControl : int {
  xlButtonControl = 0,
  xlCheckBox = 1,
  xlDropDown = 2,
  xlEditBox = 3,
  xlGroupBox = 4,
  xlLabel = 5,
  xlListBox = 6,
  xlOptionButton = 7,
  xlScrollBar = 8,
  xlSpinner = 9,
};
// ListBox.MultiSelect: xlNone (-4142, above) for a single choice, or one of these.
enum XlListSelection : int { xlSimple = 1, xlExtended = 2 };

enum XlPageOrientation : int { xlPortrait = 1, xlLandscape = 2 };
enum XlPaperSize : int { xlPaperLetter = 1, xlPaperA3 = 8, xlPaperA4 = 9, xlPaperA5 = 11, xlPaperB5 = 13 };
// The order pages are numbered and printed in when a sheet is more than one page wide.
enum XlOrder : int { xlDownThenOver = 1, xlOverThenDown = 2 };
// "Automatic" where a property takes a number or lets the host choose (PageSetup.FirstPageNumber).
inline constexpr int xlAutomatic = -4105;

}  // namespace tallowin::host
