#pragma once
// "Fuente": the modal font window. The user picks a face among the fonts
// installed for Western text, a size, bold, italic and underline, and sees a
// sample line in that font. It works on Basico::Fuente_Elegida, which every
// control updates at once; Basico::Elige_Fuente fills it, shows the window
// and reads the result.

#include "common/Basico_Texto.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmFuente : public ui::Form {
public:
    FrmFuente();

    // True only when the window was closed by accepting; false after each
    // load. Keeps its value after the window closed.
    bool boAceptado = false;

    // Fills the face list with the installed faces, sorted.
    void Carga_Fuentes();
    // Sorts the face list ascending by character codes (case counts; equal
    // names are all kept).
    void Ordena_Fuentes();
    // The sample label takes the face, size and styles of Fuente_Elegida.
    void Refresca_Fuente();
    // The OK button, Enter and F6.
    void Acepta_Fuente();
    // The cancel button and Esc.
    void Cancela_Fuente();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtTamano = nullptr;
    QCheckBox* chNegrita = nullptr;
    QCheckBox* chCursiva = nullptr;
    QCheckBox* chSubrayada = nullptr;
    QLabel* lblMuestra = nullptr;
};

GARVENDO_FORM(FrmFuente, frmFuente)

namespace Basico {
// The font window filled from `fuente`, modally: the font chosen, or
// `fuente` itself when the user cancels.
Fuente Elige_Fuente(const Fuente& fuente);
}  // namespace Basico
