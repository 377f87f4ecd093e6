#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {

XmlWriter::XmlWriter(bool declaration, bool codeEscapes) : codeEscapes_(codeEscapes) {
  if (declaration) out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlWriter::closeStartTag() {
  if (startPending_) {
    out_ += '>';
    startPending_ = false;
  }
}

void XmlWriter::start(std::string_view name) {
  closeStartTag();
  out_ += '<';
  out_ += name;
  open_.push_back(name);
  startPending_ = true;
}

void XmlWriter::attr(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  appendEscaped(out_, value, true, codeEscapes_);
  out_ += '"';
}

void XmlWriter::attr(std::string_view name, std::int64_t value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  appendInt(out_, value);
  out_ += '"';
}

void XmlWriter::attrNumber(std::string_view name, double value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  appendNumber(out_, value);
  out_ += '"';
}

void XmlWriter::text(std::string_view text) {
  closeStartTag();
  appendEscaped(out_, text, false, codeEscapes_);
}

void XmlWriter::end() {
  const std::string_view name = open_.back();
  open_.pop_back();
  if (startPending_) {
    out_ += "/>";
    startPending_ = false;
    return;
  }
  out_ += "</";
  out_ += name;
  out_ += '>';
}

void XmlWriter::element(std::string_view name, std::string_view text) {
  start(name);
  this->text(text);
  end();
}

std::string& XmlWriter::raw() {
  closeStartTag();
  return out_;
}

std::string XmlWriter::finish() {
  while (!open_.empty()) end();
  return std::move(out_);
}

}  // namespace tallowin::files::xlsx
