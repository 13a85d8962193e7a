#pragma once
// "Preguntas y alertas": the questions whose answer can be remembered. A
// click on one forgets its stored answer and asks it again at once.

#include "platform/ui/Form.h"
#include <QString>

class FrmConfPregs : public ui::Form {
public:
    FrmConfPregs();

    static constexpr int kNumPreguntas = 7;
    // The question text of entry 0..6 (title "Atención").
    static QString Pregunta(int indice);
    // The caption of its label.
    static QString Titulo(int indice);

    // A click on label i: forgets the answer and asks the question again.
    void Olvida_Pregunta(int indice);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmConfPregs, frmConfPregs)
