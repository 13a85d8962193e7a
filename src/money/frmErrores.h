#pragma once
// "Errores": the problems that stop a remittance, under a fixed explanation;
// the list can be printed. The opener writes the list into Text1 and shows
// the window modally.

#include "platform/ui/Form.h"

#include <QPointer>

class QPlainTextEdit;

class FrmErrores : public ui::Form {
public:
    FrmErrores();
    // The list shown (lines separated by CR LF), set before the window is shown.
    QString Lista;
    void Imprime();
    void Imprime_Lineas_Ajustadas(const QString& texto);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QPointer<QPlainTextEdit> Text1;
};

GARVENDO_FORM(FrmErrores, frmErrores)
