#pragma once
// Yes/no questions whose answer the user may have remembered: the question
// window with its check box "No &volver a preguntar", and the answers kept
// in pregs.ini of the data folder (records of three lines: the question,
// the title, the answer 1 yes / 2 no).

#include "platform/ui/Form.h"
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class FrmYesNoMem : public ui::Form {
public:
    FrmYesNoMem();

    // The answer being returned: 1 yes, 2 no; 0 while nothing is known.
    short iRetorno = 0;
    // Which answer has the keyboard focus: 1 yes, 2 no.
    short iEnfoque = 1;

    // The remembered answer of the question, else asks it (`Defecto` 2
    // makes "No" the answer of a window closed without a button, anything
    // else "Sí"). Returns 1 yes, 2 no, or another number stored in the file.
    short Pregunta(const QString& Mensaje, const QString& Encabezado, short Defecto);
    // The stored answer of that question and title; 0 when none (or when
    // the file cannot be read).
    short Preguntado(const QString& Mensaje, const QString& Encabezado);
    // Appends one record; nothing is stored when the file cannot be written.
    void Graba_Respuesta(const QString& Mensaje, const QString& Encabezado, short Valor);
    // Forgets every stored answer of that question and title. The file is
    // written whole and replaced only when complete: a failure keeps it.
    void Elimina_Grabacion_Respuesta(const QString& Mensaje, const QString& Encabezado);

    // The buttons: Command2 yes, Command1 no.
    void Responde(short valor);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Cambia_Enfoque();
    void Muestra_Enfoque();

    QLabel* Label1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

GARVENDO_FORM(FrmYesNoMem, frmYesNoMem)
