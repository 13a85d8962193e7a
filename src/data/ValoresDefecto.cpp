#include "data/ValoresDefecto.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"

#include <QVariant>

namespace Basico {

QVector<QString> Nombres_Impuesto(3);
QVector<double> Tasas_Impuesto(3, 0.0);
double Retencion = 0;

namespace {

const double kDefaultRate = 21;
const char* const kDefaultTaxName = "IVA";

// True once a rate of tax 1 came from the tables or from asat.ini.
bool rateLoaded = false;

// Rates are single-precision values: keep the decimal form a single holds
// (5.2 stays 5.2, not 5.19999980926514).
double AsSingle(double v) {
    return QString::number(static_cast<float>(v), 'g', 7).toDouble();
}

// The rate of tax 1 as asat.ini gives it (its second item), without
// touching anything else; false when the file does not hold it.
bool TaxFileRate(double& rate) {
    files::ItemReader in;
    if (!in.Open(Ruta_Fichero(QString::fromLatin1(TaxFileName)))) return false;
    if (in.AtEnd()) return false;
    in.NextText();
    if (in.AtEnd()) return false;
    rate = AsSingle(in.NextNumber());
    return true;
}

void LoadTaxes() {
    bool rateRead = false;
    bool rateTableRead = false;

    db::Err::Clear();
    db::Database base = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));

    // Name of tax 1.
    db::Err::Clear();
    QVariant name;
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"));
        if (!db::Err::Failed() && rs.IsOpen() && !rs.Eof()) name = rs.Field(QStringLiteral("Nombre"));
        rs.Close();
    }
    Nombres_Impuesto[1] = name.isNull() ? QString::fromLatin1(kDefaultTaxName) : name.toString();

    // Default sales rate, else the default-taxes file.
    db::Err::Clear();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Tasas_Imp WHERE PVentas=1"));
        if (!db::Err::Failed() && rs.IsOpen()) {
            rateTableRead = true;
            if (!rs.Eof()) {
                const QVariant t1 = rs.Field(QStringLiteral("Tasa1"));
                const QVariant t2 = rs.Field(QStringLiteral("Tasa2"));
                Tasas_Impuesto[1] = t1.isNull() ? kDefaultRate : AsSingle(t1.toDouble());
                Tasas_Impuesto[2] = t2.isNull() ? 0.0 : AsSingle(t2.toDouble());
                rateRead = true;
            } else {
                rateRead = LoadTaxFile() >= 2;
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();

    if (rateRead) {
        rateLoaded = true;
    } else if (!rateLoaded) {
        // Nothing gave a rate and none was loaded before: the tax tables are
        // seeded from this value, so never leave 0 % here. A master database
        // without its rate table still has the file's rate to go by.
        double rate = kDefaultRate;
        if (!rateTableRead) TaxFileRate(rate);
        Tasas_Impuesto[1] = rate;
        rateLoaded = true;
    }
}

}  // namespace

int LoadTaxFile() {
    files::ItemReader in;
    if (!in.Open(Ruta_Fichero(QString::fromLatin1(TaxFileName)))) return 0;
    int read = 0;
    if (in.AtEnd()) return read;
    Nombres_Impuesto[1] = in.NextText();
    ++read;
    if (in.AtEnd()) return read;
    Tasas_Impuesto[1] = AsSingle(in.NextNumber());
    rateLoaded = true;
    ++read;
    if (in.AtEnd()) return read;
    Nombres_Impuesto[2] = in.NextText();
    ++read;
    if (in.AtEnd()) return read;
    Tasas_Impuesto[2] = AsSingle(in.NextNumber());
    ++read;
    if (in.AtEnd()) return read;
    Retencion = AsSingle(in.NextNumber());
    ++read;
    return read;
}

void Carga_Valores_Defecto() { LoadTaxes(); }

void Carga_Impuestos(const QString& /*Serie*/, double /*Corrector*/) { LoadTaxes(); }

void ResetTaxDefaults() {
    Nombres_Impuesto = QVector<QString>(3);
    Tasas_Impuesto = QVector<double>(3, 0.0);
    Retencion = 0;
    rateLoaded = false;
}

}  // namespace Basico
