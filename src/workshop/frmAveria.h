#pragma once
// The breakdown and vehicle sheet of a document ("Datos Avería"). So far
// only its schema steps on the document headers of the yearly databases.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmAveria : public ui::Form {
public:
    FrmAveria();

    // Schema steps over the yearly databases from the oldest year of the
    // unbroken run to ten years ahead. They run without building the window,
    // any number of times.
    void Actualiza_Aseguradoras();      // insurer, policy, claim, insurer-invoice flag
    void Actualiza_EMail_Documentos();  // e-mail address of the document
    // The same on one yearly file.
    static void Aseguradoras_Ano(db::Database& base);
    static void EMail_Documentos_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmAveria, frmAveria)
