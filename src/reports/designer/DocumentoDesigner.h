#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QObject>
#include <QRectF>
#include <QUndoStack>

class QUndoCommand;

/// An object of the template by its position: band index and object index in that band.
struct TRefObjeto
{
    int Banda = -1;
    int Objeto = -1;

    bool operator==(const TRefObjeto&) const = default;
    auto operator<=>(const TRefObjeto&) const = default;
};

/// The template being designed and its undo history. Every change goes through an undo
/// command; the window and the editors only read the model and call the operations below.
class TDocumentoDesigner : public QObject
{
    Q_OBJECT

public:
    explicit TDocumentoDesigner(TModeloRelatorio modelo, QObject* parent = nullptr);

    /// A new report: A4 portrait, margins of 10 mm, one master data band.
    static TModeloRelatorio ModeloNovo(const QString& nome);
    /// The font new objects take: Arial 10 pt, or DejaVu Sans where Arial is missing.
    static TFonteModelo FontePadrao();

    const TModeloRelatorio& Modelo() const { return m_modelo; }
    const TObjetoModelo& Objeto(TRefObjeto ref) const
    {
        return m_modelo.Bandas[ref.Banda].Objetos[ref.Objeto];
    }
    QUndoStack& Pilha() { return m_pilha; }
    /// Whether the template differs from the one last saved (or opened).
    bool Alterado() const { return m_carregadoSemSalvar || !m_pilha.isClean(); }
    void MarcarSalvo();
    /// Replaces the whole template and clears the history (a template opened from a file:
    /// it counts as a change until saved).
    void Carregar(TModeloRelatorio modelo);

    /// A name no band, object, dataset or dialog of the template has: base + number.
    QString NomeUnico(const QString& base) const { return NomeUnicoEm(m_modelo, base); }
    static QString NomeUnicoEm(const TModeloRelatorio& modelo, const QString& base);

    int AdicionarBanda(TTipoBanda tipo);
    void ExcluirBanda(int banda);
    void AlterarBanda(int banda, const TBandaModelo& nova);
    TRefObjeto AdicionarObjeto(int banda, TTipoObjeto tipo, const QRectF& mm);
    /// Adds copies of objects (new names) to a band; the references of the new objects.
    QList<TRefObjeto> ColarObjetos(int banda, const QList<TObjetoModelo>& objetos);
    void ExcluirObjetos(const QList<TRefObjeto>& refs);
    void AlterarObjeto(TRefObjeto ref, const TObjetoModelo& novo);
    /// Several objects edited together: each property that differs between `antes` and
    /// `depois` (the name excepted) is given to all of them, as one step.
    void AlterarObjetos(
        const QList<TRefObjeto>& refs, const TObjetoModelo& antes, const TObjetoModelo& depois);
    /// Moves and resizes objects in one step ("Mover" or "Redimensionar" in the history).
    void DefinirGeometria(const QList<TRefObjeto>& refs, const QList<QRectF>& mm, const QString& texto);
    /// Any other change (page, datasets, variables, script, dialogs) as one step.
    void AlterarModelo(const TModeloRelatorio& novo, const QString& texto);

    /// For the undo commands only.
    TModeloRelatorio& ModeloEditavel() { return m_modelo; }
    void Notificar() { emit ModeloAlterado(); }

signals:
    void ModeloAlterado();

private:
    void Executar(QUndoCommand* comando);

    TModeloRelatorio m_modelo;
    QUndoStack m_pilha;
    bool m_carregadoSemSalvar = false;
};
