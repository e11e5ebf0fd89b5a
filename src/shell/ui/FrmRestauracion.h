#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velda {

class Settings;

// "Restaurar respaldo": the backup to bring back, examined as soon as it is
// chosen (what it holds, or why it cannot be restored); accepted only for a
// sound one, after the user confirms. The caller restores it.
class FrmRestauracion : public QDialog {
    Q_OBJECT
public:
    explicit FrmRestauracion(const Settings& settings, QWidget* parent = nullptr);

    // Examines the file and shows what it holds; Restaurar is enabled only for a sound backup.
    void eligo(const QString& archivo);
    // The backup chosen, once accepted.
    const QString& archivo() const { return archivo_; }

    QLineEdit* txtArchivo() const { return archivoTxt_; }
    QLabel* lblContenido() const { return contenido_; }
    QPushButton* cmdRestaurar() const { return restaurar_; }
    QPushButton* cmdCancelar() const { return cancelar_; }

private:
    void busco();
    void restauro();

    const Settings& settings_;
    QLineEdit* archivoTxt_;
    QPushButton* buscar_;
    QLabel* contenido_;
    QPushButton* restaurar_;
    QPushButton* cancelar_;
    QString archivo_;
};

} // namespace velda
