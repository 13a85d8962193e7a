#pragma once
// What the windows need of the main window, which gives it when it is made:
// the main window itself, its multiple-document area and that area's size,
// and the panel above the area. Windows reach the main window only through
// these; without a main window (a program or test that made none) child
// windows open as dialogs and sizes read 0.

#include <functional>

class QMdiArea;
class QWidget;

namespace ui {

class Form;

struct Host {
    Form* main = nullptr;
    // The area, building the main window when it is not loaded yet.
    std::function<QMdiArea*()> area;
    // Inner size of the area in twips.
    std::function<double()> scaleWidth;
    std::function<double()> scaleHeight;
    // The bar above the area that centred windows keep clear of; nullptr when hidden or missing.
    std::function<QWidget*()> panel;
};

void SetHost(Host host);

// The main window; nullptr when none was made.
Form* MainForm();
QMdiArea* MdiArea();
double ScaleWidth();
double ScaleHeight();
QWidget* HostPanel();

}  // namespace ui
