/*
 * Undo commands of the report designer, built on QUndoCommand. TComandoDesigner holds the document
 * and gives subclasses its editable template and its Notificar. Subclasses keep before and after
 * copies of object geometry, single objects, bands or the whole template, or keep the objects and
 * bands they add or remove. They apply these by band and object index.
 */
#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QUndoCommand>

/// Undo commands of the designer. Each keeps what it needs to put the template back exactly
/// as it was; they are applied in stack order, so band and object indices stay valid.
class TComandoDesigner : public QUndoCommand
{
public:
    // The text becomes the QUndoCommand text that undo and redo entries can show.
    TComandoDesigner(TDocumentoDesigner* documento, const QString& texto)
        : QUndoCommand(texto), m_documento(documento)
    {
    }

protected:
    // Every command writes through this, the document's own editable template, not through a copy.
    TModeloRelatorio& Modelo() { return m_documento->ModeloEditavel(); }
    void Notificar() { m_documento->Notificar(); }

private:
    // Not owned: the document must outlive the commands that point at it.
    TDocumentoDesigner* m_documento;
};

// Moves or resizes several objects as a single undo step.
class TComandoGeometria : public TComandoDesigner
{
public:
    TComandoGeometria(
        TDocumentoDesigner* documento, QList<TRefObjeto> refs, QList<QRectF> depois, const QString& texto);
    // Undo and redo differ only in which set of rectangles they write back.
    void undo() override { Aplicar(m_antes); }
    void redo() override { Aplicar(m_depois); }

private:
    void Aplicar(const QList<QRectF>& retangulos);
    QList<TRefObjeto> m_refs;
    QList<QRectF> m_antes, m_depois;
};

// Replaces one object whole, every property at once.
class TComandoAlterarObjeto : public TComandoDesigner
{
public:
    TComandoAlterarObjeto(TDocumentoDesigner* documento, TRefObjeto ref, TObjetoModelo depois);
    void undo() override { Aplicar(m_antes); }
    void redo() override { Aplicar(m_depois); }

private:
    void Aplicar(const TObjetoModelo& objeto);
    TRefObjeto m_ref;
    TObjetoModelo m_antes, m_depois;
};

// Adds objects at the end of one band.
class TComandoAdicionarObjetos : public TComandoDesigner
{
public:
    TComandoAdicionarObjetos(
        TDocumentoDesigner* documento, int banda, QList<TObjetoModelo> objetos, const QString& texto);
    void undo() override;
    void redo() override;

private:
    int m_banda;
    QList<TObjetoModelo> m_objetos;
};

// Removes objects, possibly from several bands; refs may arrive unsorted or repeated.
class TComandoExcluirObjetos : public TComandoDesigner
{
public:
    TComandoExcluirObjetos(TDocumentoDesigner* documento, QList<TRefObjeto> refs);
    void undo() override;
    void redo() override;

private:
    QList<TRefObjeto> m_refs; ///< ascending
    QList<TObjetoModelo> m_objetos;
};

// Inserts one band at a given position.
class TComandoAdicionarBanda : public TComandoDesigner
{
public:
    TComandoAdicionarBanda(TDocumentoDesigner* documento, int posicao, TBandaModelo banda);
    void undo() override;
    void redo() override;

private:
    int m_posicao;
    TBandaModelo m_banda;
};

// Removes the band at a given position, keeping a copy with its objects.
class TComandoExcluirBanda : public TComandoDesigner
{
public:
    TComandoExcluirBanda(TDocumentoDesigner* documento, int posicao);
    void undo() override;
    void redo() override;

private:
    int m_posicao;
    TBandaModelo m_banda;
};

// Replaces one band whole, properties and objects together.
class TComandoAlterarBanda : public TComandoDesigner
{
public:
    TComandoAlterarBanda(TDocumentoDesigner* documento, int posicao, TBandaModelo depois);
    void undo() override { Aplicar(m_antes); }
    void redo() override { Aplicar(m_depois); }

private:
    void Aplicar(const TBandaModelo& banda);
    int m_posicao;
    TBandaModelo m_antes, m_depois;
};

/// Page setup, datasets, variables, script and dialog pages: the template before and after.
class TComandoAlterarModelo : public TComandoDesigner
{
public:
    TComandoAlterarModelo(TDocumentoDesigner* documento, TModeloRelatorio depois, const QString& texto);
    void undo() override { Aplicar(m_antes); }
    void redo() override { Aplicar(m_depois); }

private:
    void Aplicar(const TModeloRelatorio& modelo);
    TModeloRelatorio m_antes, m_depois;
};
