#pragma once

#include <QComboBox>

class DatasetModel;
class TDataSource;

/// A drop-down over the rows of a list (a canteen or register list) with no field of its
/// own: it shows the list's current row and choosing an item moves the list to that row.
class TSeletorLista : public QComboBox
{
    Q_OBJECT

public:
    TSeletorLista(TDataSource* Fonte, const QString& CampoLista, QWidget* parent = nullptr);

    /// Shows the list's current row again.
    void Sincronizar();

private:
    void Escolher(int Indice);

    DatasetModel* m_modelo;
    QString m_campoLista;
};
