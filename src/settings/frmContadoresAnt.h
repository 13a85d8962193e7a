#pragma once
// The older counters window ("Contadores"): the last numbers of ten
// counters, without series, each counter found by its key alone. It is kept
// with the program, but no menu or window opens it.

#include "platform/ui/Form.h"

#include <QString>
#include <QVector>

class QLineEdit;
class QWidget;

class FrmContadoresAnt : public ui::Form {
public:
    FrmContadoresAnt();

    // Shows each counter in its box ("0" for a counter without a row; only
    // a missing Ticket row is added, with 0).
    void Muestra_Contadores();
    // Accept: writes each box into the first row of its key (ACompra,
    // Compras and Peds are added when missing, the others only updated),
    // all in one transaction, then closes the window. A box that is not a
    // whole number is refused with a message and nothing is written; false
    // then, or when the counters could not be written.
    bool Graba_Contadores();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    struct Box {
        QString key;
        QString caption;   // as the user reads it in messages
        QLineEdit* edit = nullptr;
    };
    Box* BoxOf(const QString& key);
    void SiguienteCaja(QWidget* from);

    QVector<Box> boxes_;
};

GARVENDO_FORM(FrmContadoresAnt, frmContadoresAnt)
