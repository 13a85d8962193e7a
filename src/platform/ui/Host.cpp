/*
 * Keeps one Host for the process and answers every query from it; an empty callback reads as
 * nullptr or 0.
 */
#include "platform/ui/Host.h"

#include <utility>

namespace ui {

namespace {
Host& TheHost() {
    static Host host;
    return host;
}
}  // namespace

// Replaces the whole record: fields left unset lose their earlier values.
void SetHost(Host host) { TheHost() = std::move(host); }

Form* MainForm() { return TheHost().main; }

QMdiArea* MdiArea() { return TheHost().area ? TheHost().area() : nullptr; }

double ScaleWidth() { return TheHost().scaleWidth ? TheHost().scaleWidth() : 0; }

double ScaleHeight() { return TheHost().scaleHeight ? TheHost().scaleHeight() : 0; }

QWidget* HostPanel() { return TheHost().panel ? TheHost().panel() : nullptr; }

}  // namespace ui
