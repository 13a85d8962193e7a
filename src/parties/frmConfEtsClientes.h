#pragma once
// "Configuración de etiquetas de clientes 1" / "2": the editor of a client
// label layout (confetclis1.dll, confetclis2.dll), with a scaled preview of
// the label. Modal; opened by the label printing window.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

class FrmConfEtsClientes : public ui::Form {
public:
    FrmConfEtsClientes();

    // Read the layout into the controls and show the editor modally; they
    // return when it closes.
    void LeeEtiqueta1();
    void LeeEtiqueta2();
    // Write the 17 values of the controls to the layout's file.
    void GrabaEtiqueta1();
    void GrabaEtiqueta2();
    // Fits the label into the preview and places its three elements.
    void Redibuja_Etiqueta();

    // The box of a value, by its line in the file (0 to 16): a text box or,
    // for the three flags, nullptr (see Marca).
    QLineEdit* Valor(int linea) { Widget(); return (linea >= 0 && linea < valores_.size()) ? valores_[linea] : nullptr; }
    QCheckBox* Marca(int linea);
    QWidget* Vista() { Widget(); return picture1; }

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee(int tipo);
    void Graba(int tipo);
    void Acepta_Configuracion();
    void Cancela_Configuracion();

    int tipo_ = 1;
    QList<QLineEdit*> valores_;   // by line; nullptr at the flag lines
    QCheckBox* check1 = nullptr;
    QCheckBox* check2 = nullptr;
    QCheckBox* check3 = nullptr;
    QWidget* picture1 = nullptr;
    QLabel* cbarras = nullptr;
    QLabel* pvp = nullptr;
    QLabel* concepto = nullptr;
};

GARVENDO_FORM(FrmConfEtsClientes, frmConfEtsClientes)
