#pragma once
// The editor of a 17-line label layout with a scaled preview of the label,
// shared by the client layouts ("Configuración de etiquetas de clientes 1" /
// "2": confetclis1.dll, confetclis2.dll) and the article layouts (their own
// window, over the same base). Modal; opened by the label printing windows.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

class FrmConfEtsBase : public ui::Form {
public:

    // Read the layout into the controls and show the editor modally; they
    // return when it closes.
    void LeeEtiqueta1();
    void LeeEtiqueta2();
    // Write the 17 values of the controls to the layout's file.
    void GrabaEtiqueta1();
    void GrabaEtiqueta2();
    // Fits the label into the preview and places its three elements.
    virtual void Redibuja_Etiqueta();

    // The box of a value, by its line in the file (0 to 16): a text box or,
    // for the three flags, nullptr (see Marca).
    QLineEdit* Valor(int linea) { Widget(); return (linea >= 0 && linea < valores_.size()) ? valores_[linea] : nullptr; }
    QCheckBox* Marca(int linea);
    QWidget* Vista() { Widget(); return picture1; }

protected:
    explicit FrmConfEtsBase(const QString& name);
    // The layout's file and the editor's caption for layout 1 or 2.
    virtual QString Fichero(int tipo) const = 0;
    virtual QString Titulo(int tipo) const = 0;
    // Whether Enter, as F6, saves and closes (the clients' editor does; the
    // articles' saves with F6 and its button only).
    virtual bool Intro_Acepta() const { return true; }

    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

    // A value of the preview's fields, as printing reads it.
    double Milimetros(int linea) const;

    QWidget* picture1 = nullptr;
    QLabel* cbarras = nullptr;
    QLabel* pvp = nullptr;
    QLabel* concepto = nullptr;
    QCheckBox* check1 = nullptr;
    QCheckBox* check2 = nullptr;
    QCheckBox* check3 = nullptr;

private:
    void Lee(int tipo);
    void Graba(int tipo);
    void Acepta_Configuracion();
    void Cancela_Configuracion();

    int tipo_ = 1;
    QList<QLineEdit*> valores_;   // by line; nullptr at the flag lines
};

class FrmConfEtsClientes : public FrmConfEtsBase {
public:
    FrmConfEtsClientes();
protected:
    QString Fichero(int tipo) const override;
    QString Titulo(int tipo) const override;
};

GARVENDO_FORM(FrmConfEtsClientes, frmConfEtsClientes)
