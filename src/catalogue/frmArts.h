#pragma once
// The article record ("Artículos"). So far only its schema step; the record
// and its lookups come with the article windows.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmArts : public ui::Form {
public:
    FrmArts();

    // Schema step: the serial-number flag of articles and the serial number
    // of the article lines of the yearly databases of the last hundred years.
    // Runs without building the window; any number of times.
    // Without Con_Anos only the articles (the upgrade pass: the yearly files
    // catch up apart, through NSerie_Ano).
    void Actualiza_NSerie(bool Con_Anos = true);
    // The serial-number column of the article lines of one yearly file.
    static void NSerie_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmArts, frmArts)
