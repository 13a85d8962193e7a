#pragma once
// "Impresión de Recibos en Serie": prints the stored receipts of a number
// range of one year in one print job, three receipts to a page, through the
// receipt window's printout.

#include "platform/ui/Form.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

class FrmIRecSer : public ui::Form {
public:
    FrmIRecSer();

    // The print run (Command1): every stored receipt of the range, in number
    // order; numbers without a receipt are skipped. Closes the window when
    // something was printed.
    void Imprime_Serie();

    // Receipts printed by the last run.
    int Impresos() const { return impresos_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    bool imprimiendo_ = false;
    int impresos_ = 0;
    QPointer<QLineEdit> Text1, Text2, Text3;
    QPointer<QPushButton> Command1, Command2;
};

GARVENDO_FORM(FrmIRecSer, frmIRecSer)
