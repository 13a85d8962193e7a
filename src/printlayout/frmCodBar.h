#pragma once
// "Configuración código de barras": whether a layout prints the document
// number also as a barcode, and where and how large, in the layout's side
// file ConfImp<Kind><Serie>.bar (data folder): flag, X, Y, width, height.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;

class FrmCodBar : public ui::Form {
public:
    FrmCodBar();

    // Edits the barcode settings of a layout file, modally.
    void Entrar(const QString& Fichero_Entrada);
    // Writes the five lines and closes (the button, Enter, F6).
    void Graba_Codigo_Barras();

    QString Fichero;   // the barcode file

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QPointer<QCheckBox> chImprimir;
    QPointer<QLineEdit> txtIniX, txtIniY, txtAncho, txtAlto;
};

GARVENDO_FORM(FrmCodBar, frmCodBar)
