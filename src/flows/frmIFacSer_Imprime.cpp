// One document of the series run: the editor shows it, and its printout
// goes into the run's open job (a page break ends it instead of the job).

#include "flows/frmIFacSer.h"

#include "documents/frmUniversal.h"

void FrmIFacSer::Imprime_Documento_Editor() { frmUniversal().Imprimir(); }
