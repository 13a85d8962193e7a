#pragma once
// Amount texts of the document window. The decimals of the currency
// settings are read once when a formatter is made, so showing a document of
// many lines reads the settings file once, not once per amount.

#include <QString>

namespace frmu {

class Formato {
public:
    Formato();
    // Article amounts of currency 1 (prices and line totals as stored).
    QString Articulo1(double v) const;
    // Article amounts of the active currency (the entry row).
    QString Articulo(double v) const;
    // Totals of the active currency.
    QString Final(double v) const;
private:
    int articulo1_ = 2;
    int articulo_ = 2;
    int final_ = 2;
};

}  // namespace frmu
