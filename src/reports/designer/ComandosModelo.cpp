/*
 * Designer undo commands, working on the template TDocumentoDesigner holds. When built, each
 * command copies what it will change: object rectangles, one object, one band or the whole
 * template. Undo and redo write the before or after copy back through ModeloEditavel, then call
 * Notificar on the document. Adding and removing objects or bands shift indices, so each command
 * relies on being undone and redone in stack order.
 */
#include "reports/designer/ComandosModelo.h"

#include <algorithm>

// The before rectangles are read from the document here, so the command must be built before the
// objects move; refs and depois pair up by index.
TComandoGeometria::TComandoGeometria(
    TDocumentoDesigner* documento, QList<TRefObjeto> refs, QList<QRectF> depois, const QString& texto)
    : TComandoDesigner(documento, texto), m_refs(std::move(refs)), m_depois(std::move(depois))
{
    for (const TRefObjeto& ref : m_refs) {
        const TObjetoModelo& o = documento->Objeto(ref);
        m_antes.append(QRectF(o.X, o.Y, o.Largura, o.Altura));
    }
}

void TComandoGeometria::Aplicar(const QList<QRectF>& retangulos)
{
    for (int i = 0; i < m_refs.size(); ++i) {
        // Each ref indexes a band, then an object within it; stack order keeps the pair valid.
        TObjetoModelo& o = Modelo().Bandas[m_refs[i].Banda].Objetos[m_refs[i].Objeto];
        // Stored as given: exactly the numbers the template had before, on undo.
        o.X = retangulos[i].x();
        o.Y = retangulos[i].y();
        o.Largura = retangulos[i].width();
        o.Altura = retangulos[i].height();
    }
    Notificar();
}

// The undo text names the object as it will be; the before copy is the object as the document
// holds it now.
TComandoAlterarObjeto::TComandoAlterarObjeto(
    TDocumentoDesigner* documento, TRefObjeto ref, TObjetoModelo depois)
    : TComandoDesigner(documento, QStringLiteral("Alterar %1").arg(depois.Nome)), m_ref(ref),
      m_antes(documento->Objeto(ref)), m_depois(std::move(depois))
{
}

void TComandoAlterarObjeto::Aplicar(const TObjetoModelo& objeto)
{
    Modelo().Bandas[m_ref.Banda].Objetos[m_ref.Objeto] = objeto;
    Notificar();
}

TComandoAdicionarObjetos::TComandoAdicionarObjetos(
    TDocumentoDesigner* documento, int banda, QList<TObjetoModelo> objetos, const QString& texto)
    : TComandoDesigner(documento, texto), m_banda(banda), m_objetos(std::move(objetos))
{
}

// Appended at the band's end, so undo removes the last m_objetos.size() objects. Example: a band
// of 5 plus 2 added has 7; undo removes indices 5 and 6.
void TComandoAdicionarObjetos::redo()
{
    Modelo().Bandas[m_banda].Objetos.append(m_objetos);
    Notificar();
}

void TComandoAdicionarObjetos::undo()
{
    auto& objetos = Modelo().Bandas[m_banda].Objetos;
    objetos.remove(objetos.size() - m_objetos.size(), m_objetos.size());
    Notificar();
}

TComandoExcluirObjetos::TComandoExcluirObjetos(TDocumentoDesigner* documento, QList<TRefObjeto> refs)
    : TComandoDesigner(documento, QStringLiteral("Excluir")), m_refs(std::move(refs))
{
    // Sorted and deduplicated so each ref removes exactly one object and the copies line up with
    // m_refs.
    std::sort(m_refs.begin(), m_refs.end());
    m_refs.erase(std::unique(m_refs.begin(), m_refs.end()), m_refs.end());
    for (const TRefObjeto& ref : m_refs)
        m_objetos.append(documento->Objeto(ref));
}

void TComandoExcluirObjetos::redo()
{
    // From the last, so the earlier indices still point at their objects.
    for (auto it = m_refs.crbegin(); it != m_refs.crend(); ++it)
        Modelo().Bandas[it->Banda].Objetos.removeAt(it->Objeto);
    Notificar();
}

// Reinserted in ascending order, each at its old index: refs 1 and 3 of one band go back at 1,
// then at 3, after the object at 1 has returned.
void TComandoExcluirObjetos::undo()
{
    for (int i = 0; i < m_refs.size(); ++i)
        Modelo().Bandas[m_refs[i].Banda].Objetos.insert(m_refs[i].Objeto, m_objetos[i]);
    Notificar();
}

TComandoAdicionarBanda::TComandoAdicionarBanda(TDocumentoDesigner* documento, int posicao, TBandaModelo banda)
    : TComandoDesigner(documento, QStringLiteral("Inserir banda")), m_posicao(posicao),
      m_banda(std::move(banda))
{
}

// Inserted at posicao, and undo removes that same position; this holds while the bands around it
// are as redo left them.
void TComandoAdicionarBanda::redo()
{
    Modelo().Bandas.insert(m_posicao, m_banda);
    Notificar();
}

void TComandoAdicionarBanda::undo()
{
    Modelo().Bandas.removeAt(m_posicao);
    Notificar();
}

// The band at posicao is copied now, objects included, so undo puts it back whole.
TComandoExcluirBanda::TComandoExcluirBanda(TDocumentoDesigner* documento, int posicao)
    : TComandoDesigner(documento, QStringLiteral("Excluir banda")), m_posicao(posicao),
      m_banda(documento->Modelo().Bandas[posicao])
{
}

void TComandoExcluirBanda::redo()
{
    Modelo().Bandas.removeAt(m_posicao);
    Notificar();
}

void TComandoExcluirBanda::undo()
{
    Modelo().Bandas.insert(m_posicao, m_banda);
    Notificar();
}

// The before copy comes from the document now; the undo text names the band as it will be.
TComandoAlterarBanda::TComandoAlterarBanda(TDocumentoDesigner* documento, int posicao, TBandaModelo depois)
    : TComandoDesigner(documento, QStringLiteral("Alterar %1").arg(depois.Nome)), m_posicao(posicao),
      m_antes(documento->Modelo().Bandas[posicao]), m_depois(std::move(depois))
{
}

void TComandoAlterarBanda::Aplicar(const TBandaModelo& banda)
{
    Modelo().Bandas[m_posicao] = banda;
    Notificar();
}

// The whole template is copied before and after, for changes not tied to one band or object.
TComandoAlterarModelo::TComandoAlterarModelo(
    TDocumentoDesigner* documento, TModeloRelatorio depois, const QString& texto)
    : TComandoDesigner(documento, texto), m_antes(documento->Modelo()), m_depois(std::move(depois))
{
}

void TComandoAlterarModelo::Aplicar(const TModeloRelatorio& modelo)
{
    Modelo() = modelo;
    Notificar();
}
