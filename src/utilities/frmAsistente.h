#pragma once
// "Asistente de Garvendo": a launcher panel. Creates a document of the chosen
// kind for the chosen client or supplier, and opens the article, client,
// supplier and vehicle files, the cash windows, the used-vehicle stock and
// the desktop's editor and calculator. It opens at the first activation of
// the main window unless this workstation switched it off (Asistente.ini in
// the program folder). Each button acts only when the profile allows its
// command, and is hidden when it does not.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

class FrmAsistente : public ui::Form {
public:
    FrmAsistente();

    // Opens the assistant when the start-up setting says so or when forced
    // (menu item, modern bar); a second call rebuilds both lists and keeps
    // the party typed.
    void Entrar(bool boFuerza);
    // True when the assistant opens at start (no Asistente.ini, or its value
    // is 1); then the show-at-start box is ticked too.
    bool Muestra_Al_Inicio();
    // The kind code of a document name of the list ("Orden de reparación" ->
    // "Reps" ...); "" for anything else.
    static QString Devuelve_Nombre_Interno(const QString& Documento);

    // The buttons' actions.
    void Crear();
    void Localizar();
    void Elige_Parte();

    QPointer<QComboBox> cmbDocumento, cmbClientes;
    QPointer<QCheckBox> Check1;

protected:
    void Build(QWidget* top) override;
    // Esc closes the assistant, as it does every window.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override { return EscPress(key); }
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override { return EscCloses(key); }

private:
    void Aplica_Permisos();
    void Rellena_Documentos();
    void Rellena_Clientes();
    void Graba_Muestra();
    QString Tipo_Elegido() const;

    QPointer<QLabel> lblParte;
    QPointer<QFrame> Frame1, Frame2, Frame3, Frame4, Frame5;
    QPointer<QPushButton> Command1, command10;
    bool rellenando_ = false;
};

GARVENDO_FORM(FrmAsistente, frmAsistente)
