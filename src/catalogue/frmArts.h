#pragma once
// The article record ("Artículos"). So far only its schema step; the record
// and its lookups come with the article windows.

#include "platform/ui/Form.h"

class FrmArts : public ui::Form {
public:
    FrmArts();

    // Schema step: the serial-number flag of articles and the serial number
    // of the article lines of the yearly databases of the last hundred years.
    // Runs without building the window; any number of times.
    void Actualiza_NSerie();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmArts, frmArts)
