#pragma once

#include "WorkScreens.h"
#include "declarations/Declaraciones.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QStatusBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

namespace velda {

class ButtonColumn;
class ValidTextBox;

// The declaration list's rows for the grid: "Año", "Período", "Tipo DJ", "Rectif.", "Generada".
class ListaDDJJModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<FilaDDJJ> rows);
    const std::vector<FilaDDJJ>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The sort column number of the core for a grid section.
    static int sortColumn(int section);

private:
    std::vector<FilaDDJJ> rows_;
};

// FrmListaDDJJ: the agent's declarations of the current activity, the entry of
// a new one, deletion, and the tree whose leaves open the work on the chosen one.
class FrmListaDDJJ : public QDialog {
    Q_OBJECT
public:
    FrmListaDDJJ(Session& session, WorkScreens screens, QWidget* parent = nullptr);

    int mode() const { return mode_; }
    ButtonColumn* buttons() const { return cmdMant_; }
    QTableView* grid() const { return grdDatos_; }
    QTreeWidget* tree() const { return tvwDatos_; }
    ListaDDJJModel* model() const { return model_; }
    // Opens the leaf as a double click would.
    void abroHoja(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdMantClick(const QString& acc);
    void cargoLista(bool keepPosition, std::optional<DeclarationKey> target = std::nullopt);
    void filaActual();
    void armoArbol(const DeclarationKey& key);
    void iconoNodo(QTreeWidgetItem* item);
    void eliminoRama(QTreeWidgetItem* item);
    bool guardo();
    // The control of a field of the new declaration's key.
    QWidget* control(declaracion::Campo campo) const;
    void elimino();
    void ordeno(int section);
    void aplico(int mode);
    std::optional<DeclarationKey> claveActual() const;
    void tipoElegido();

    Session& session_;
    WorkScreens screens_;
    int mode_ = 4;
    int orden_ = kColAnio;
    bool cargando_ = false;
    std::vector<TipoDDJJ> tipos_;

    ListaDDJJModel* model_;
    QTableView* grdDatos_;
    QTreeWidget* tvwDatos_;
    QGroupBox* fraSeleccion_;
    QWidget* fmeAux_;
    ValidTextBox* txtAnio_;
    QComboBox* cboperiodo_;
    QComboBox* cboSecuencia_;
    QLabel* lblNroRec_;
    ValidTextBox* txtNroRec_;
    ButtonColumn* cmdMant_;
    QStatusBar* staEstado_;
};

} // namespace velda
