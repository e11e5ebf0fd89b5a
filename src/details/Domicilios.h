#pragma once

#include "Detalle.h"

#include <QStringList>

namespace velda::detalle {

// What the Observaciones field holds at most (t_Observacion).
constexpr int kLargoObservacion = 25;

// An address as the editor's fields hold it (texts as typed).
struct Domicilio {
    QString calle;
    QString numero;
    bool sinNumero = false;
    QString ruta;
    QString km;
    QString torre;
    QString piso;
    QString depto;
    QString manzana;
    std::optional<int> provincia;
    QString cPostal; // the postal code's text
    QString localidad;
    QString telPref;
    QString telNro;
    QString faxPref;
    QString faxNro;
    QString email;
    QString observacion;
    QString partido;
    QString partida;
    QString digito;
};

// Postal codes of a province (CPostal_lnk_Provincia), ascending.
QList<int> codigosPostales(Database& db, int provincia);

// A postal code with its locality, as the lists show it.
struct CodigoPostal {
    int codigo = 0;
    QString localidad;
    QString texto() const; // "1900 - PUERTO VALDORA", or "1900" without a locality
};
// The same codes with their localities (the address editor's list).
std::vector<CodigoPostal> codigosPostalesConLocalidad(Database& db, int provincia);
// Every postal code with its locality, ascending (the viewer FrmCPostales).
std::vector<CodigoPostal> todosLosCodigosPostales(Database& db);
// The code a list entry stands for: the code of the entry whose text is
// `texto`, else the text itself as typed (a bare code, or what the check refuses).
QString codigoDeTexto(const std::vector<CodigoPostal>& codigos, const QString& texto);
// Provinces offered by the editor: only the one with code 2.
std::vector<std::pair<int, QString>> provinciasEditor(Database& db);
// Completion of the postal code box: digits find the first code, from the top,
// that begins with them; letters the first locality that begins with them, else
// the first that holds them, compared as orden::plegado writes them ("puerto v"
// finds "1900 - PUERTO VALDORA"). -1 when the text is empty or nothing matches.
int completoCodigo(const std::vector<CodigoPostal>& codigos, const QString& typed);
// Whether completoCodigo reads the text as a code (digits) rather than a locality.
bool tipeaCodigo(const QString& typed);
// Every entry whose locality matches letters typed: those it begins with first,
// then those that hold them, each group in list order.
std::vector<int> codigosDeLocalidad(const std::vector<CodigoPostal>& codigos, const QString& typed);

// An address that chequeoDomicilio passed, with the postal codes and kind it was given. Judging
// another address beside it, a field holding the same text, or the twelve checks reading the same
// values, pass without a second look: the check of a stored declaration hands the import's rules
// the address the screens' rules have just passed.
struct DomicilioAdmitido {
    const Domicilio* domicilio = nullptr; // none: every rule runs
    QList<int> codigosProvincia;
    int tipoDomicilio = 0;
};

// Each field's own limits as the editor's entries enforce them: lengths, the
// characters the documents can carry, digits and ranges of the number fields.
Resultado chequeoCamposDomicilio(const Domicilio& d, const DomicilioAdmitido& admitido = {});
// The field limits, then the twelve checks of an address in order. codigosProvincia: the postal codes
// of the chosen province; tipoDomicilio 1 (yard) or 2 (work).
Resultado chequeoDomicilio(const Domicilio& d, const QList<int>& codigosProvincia, int tipoDomicilio);
// The twelve checks alone, for an address whose field limits were checked on the texts it came from.
Resultado chequeoReglasDomicilio(const Domicilio& d, const QList<int>& codigosProvincia, int tipoDomicilio,
                                 const DomicilioAdmitido& admitido = {});
// The same, reading the province's codes.
Resultado chequeoDomicilio(Database& db, const Domicilio& d, int tipoDomicilio);

// n_Partido of the codes 1, 2 and 3 (0, 555, 999); nullopt for any other code.
std::optional<int> partidoDeCodigo(qint64 codigo);
// n_Partido from the province: as codes 1 and 2, any other province as code 3.
int partidoDeProvincia(std::optional<int> provincia);
// True when Partido & Partida & check digit read as one number are 0 (not informed).
bool pdoPdaNoInformado(const Domicilio& d);

// The stored address of a record, shown as the editor shows it; nullopt when none.
std::optional<Domicilio> leoDomicilio(Database& db, const DeclarationKey& key, int comCodigo, int tipoDomicilio);
// Where a result holds Domicilio's columns, found once for its rows (throws Error when one is missing).
struct ColumnasDomicilio {
    explicit ColumnasDomicilio(const Columns& c);
    int calle, numero, sinNumero, ruta, km, torre, piso, depto, manzana, provincia, cPostal, localidad, telPref, telNro, faxPref, faxNro,
        email, observacion, nroPdo, nroPda, digitoV;
};
// The same from a row with Domicilio's columns.
Domicilio domicilioDeFila(const Row& fila, const ColumnasDomicilio& columnas);
inline Domicilio domicilioDeFila(const Row& fila)
{
    return domicilioDeFila(fila, ColumnasDomicilio(fila.columns()));
}
// Checks, then adds or replaces the record's address in one transaction. Throws
// ReglaError when a check refuses it, Error when the record does not exist or the
// engine fails; nothing is written then.
void guardoDomicilio(Database& db, const DeclarationKey& key, int comCodigo, int tipoDomicilio, const Domicilio& d);

// Yard records of the declaration with this buyer's document (type and number bound as values).
int registrosDelComprador(Database& db, const DeclarationKey& key, const QVariant& tipoDocume, const QVariant& cuit);
// The address of the same buyer's highest-numbered other record; nullopt when that
// record has none or there is no such record.
std::optional<Domicilio> ultimoDomicilioComprador(Database& db, const DeclarationKey& key, int tipoDomicilio, const QVariant& tipoDocume,
                                                  const QVariant& cuit, int comCodigoActual);

} // namespace velda::detalle
