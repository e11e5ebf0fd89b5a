#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace velda {

// An amount of money, exact, in whole tenths of a peso: the one decimal the
// presentation files and the payment code carry. Every path (entries, lists,
// the check's totals, reports, the export, fines, the bar code, the archives)
// holds an amount as this, reads a stored one through deAlmacenado and rounds
// by its one rule, so all of them show and file the same figure.
class Importe {
public:
    constexpr Importe() = default;
    static constexpr Importe deDecimos(qint64 decimos)
    {
        Importe i;
        i.decimos_ = decimos;
        return i;
    }
    constexpr qint64 decimos() const { return decimos_; }

    // How a written amount reads.
    enum class Lectura {
        Valido,
        NoEsNumero,
        MasDeUnDecimal, // a second decimal that is not 0: refused, never cut or rounded
        Excesivo,       // more whole digits than any amount has
    };
    // The Argentine form: "1.234,5", "1234,5", "1234", "-3"; blanks around it aside.
    static Lectura deTexto(QStringView texto, Importe& importe);

    // The one reading of a stored amount (a REAL, an INTEGER, or a number the engine
    // holds as text): its value to 15 significant digits, as the engine shows it (so
    // 0.1 + 0.2 is 0,3), rounded half away from zero to tenths. *exacto is false when
    // that rounding dropped a digit other than 0 (older versions stored hundredths).
    // nullopt for Null, a text that is no number, or a value beyond any amount.
    static std::optional<Importe> deAlmacenado(const QVariant& valor, bool* exacto = nullptr);
    static std::optional<Importe> deReal(double valor, bool* exacto = nullptr);
    // The value its column stores.
    double almacenado() const { return double(decimos_) / 10.0; }

    // "1.234,5" with one decimal, "1.234,50" with two (the forms that show cents);
    // without `miles`, no thousands points.
    QString texto(int decimales = 1, bool miles = true) const;
    // What the files and the bar code carry: the whole pesos zero-filled to
    // `enteros` digits (more when they need them), then the tenth; no sign.
    QString digitos(int enteros) const;

    Importe& operator+=(Importe otro)
    {
        decimos_ += otro.decimos_;
        return *this;
    }
    friend Importe operator+(Importe a, Importe b) { return a += b; }
    friend constexpr auto operator<=>(Importe, Importe) = default;

private:
    qint64 decimos_ = 0;
};

// A double to the decimal digits it stands for: 15 significant digits, the
// precision every double keeps, without the trailing zeros; "" for NaN or an
// infinity. "0.3" for 0.1 + 0.2, "1.045", "1e+20" never: always plain
// ("100000000000000000000"), with "-" for a negative value.
std::string textoDeReal(double valor);

} // namespace velda
