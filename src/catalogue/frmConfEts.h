#pragma once
// "Configuración de Etiquetas 1" / "2": the editor of an article label
// layout (confet1.dll, confet2.dll) on the shared layout editor, with the
// article preview: the label fitted into the preview area keeping its
// proportions.

#include "parties/frmConfEtsClientes.h"

class FrmConfEts : public FrmConfEtsBase {
public:
    FrmConfEts();
    void Redibuja_Etiqueta() override;

protected:
    QString Fichero(int tipo) const override;
    QString Titulo(int tipo) const override;
    bool Intro_Acepta() const override { return false; }
};

GARVENDO_FORM(FrmConfEts, frmConfEts)
