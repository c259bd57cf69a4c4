/*
 * Holds the report template and its undo stack, and turns each editing request into an undo
 * command, so every change reaches the model through QUndoStack::push, which runs the command's
 * redo at once. Each operation first builds the new band, the new object or a whole copy of the
 * model. New elements get names that no band, object, dataset, dialog or dialog control already
 * uses. A request that would change nothing pushes nothing, so the history never gets an empty
 * step. Carregar, MarcarSalvo and the stack's clean state together decide whether the template
 * counts as altered.
 */
#include "reports/designer/DocumentoDesigner.h"

#include "reports/designer/ComandosModelo.h"

#include <QFontDatabase>
#include <QSet>

#include <algorithm>

namespace {

/// The stem of a new element's name: the template file's kind name, capitalised
/// ("cabecalhoPagina" gives CabecalhoPagina1, CabecalhoPagina2...).
QString BaseNome(QString nomeTipo, const QString& padrao)
{
    // An empty kind name falls back to the given default, so NomeUnicoEm always gets a non-empty
    // stem; otherwise only the first letter is raised and the rest is kept as it is.
    if (nomeTipo.isEmpty())
        return padrao;
    nomeTipo[0] = nomeTipo[0].toUpper();
    return nomeTipo;
}

QString BaseNomeBanda(TTipoBanda tipo)
{
    return BaseNome(NomeTipoBanda(tipo), QStringLiteral("Banda"));
}

QString BaseNomeObjeto(TTipoObjeto tipo)
{
    return BaseNome(NomeTipoObjeto(tipo), QStringLiteral("Objeto"));
}

/// Where a kind of band stands on the canvas: as on the printed page.
int OrdemNaPagina(TTipoBanda tipo)
{
    switch (tipo) {
    case TTipoBanda::Titulo:
        return 0;
    case TTipoBanda::CabecalhoPagina:
        return 1;
    case TTipoBanda::CabecalhoGrupo:
        return 2;
    case TTipoBanda::DadosMestre:
        return 3;
    case TTipoBanda::DadosDetalhe:
        return 4;
    case TTipoBanda::RodapeGrupo:
        return 5;
    case TTipoBanda::Sumario:
        return 6;
    case TTipoBanda::RodapePagina:
        return 7;
    case TTipoBanda::Filha:
        return 8;
    }
    // Reached only by a value outside the listed enumerators; it shares the slot of child bands,
    // so it sorts after every other kind.
    return 8;
}

} // namespace

TDocumentoDesigner::TDocumentoDesigner(TModeloRelatorio modelo, QObject* parent)
    : QObject(parent), m_modelo(std::move(modelo))
{
}

TModeloRelatorio TDocumentoDesigner::ModeloNovo(const QString& nome)
{
    // The page is 210 × 297 mm (A4 portrait) with 10 mm on each side. The only bands are a 15 mm
    // page header and a 10 mm page footer, whose fixed names are what NomeUnico would give in an
    // empty template.
    TModeloRelatorio modelo;
    modelo.Nome = nome;
    modelo.LarguraPagina = 210;
    modelo.AlturaPagina = 297;
    modelo.MargemEsquerda = modelo.MargemDireita = modelo.MargemSuperior = modelo.MargemInferior = 10;
    TBandaModelo cabecalho;
    cabecalho.Tipo = TTipoBanda::CabecalhoPagina;
    cabecalho.Nome = QStringLiteral("CabecalhoPagina1");
    cabecalho.Altura = 15;
    TBandaModelo rodape;
    rodape.Tipo = TTipoBanda::RodapePagina;
    rodape.Nome = QStringLiteral("RodapePagina1");
    rodape.Altura = 10;
    modelo.Bandas = { cabecalho, rodape };
    return modelo;
}

TFonteModelo TDocumentoDesigner::FontePadrao()
{
    TFonteModelo fonte;
    // Arial of height -13 px is 10 pt on a 96 dpi screen.
    fonte.Familia = QFontDatabase::families().contains(QStringLiteral("Arial"))
        ? QStringLiteral("Arial")
        : QStringLiteral("DejaVu Sans");
    fonte.Tamanho = 10;
    return fonte;
}

void TDocumentoDesigner::Carregar(TModeloRelatorio modelo)
{
    // The history is cleared before the swap so undo cannot step back into the previous template;
    // the flag then keeps Alterado true even though the emptied stack is clean.
    m_pilha.clear();
    m_modelo = std::move(modelo);
    m_carregadoSemSalvar = true;
    emit ModeloAlterado();
}

void TDocumentoDesigner::MarcarSalvo()
{
    // Marks the current stack position as clean; undoing or redoing away from it makes Alterado
    // true again, and coming back to it makes it false.
    m_carregadoSemSalvar = false;
    m_pilha.setClean();
}

QString TDocumentoDesigner::NomeUnicoEm(const TModeloRelatorio& modelo, const QString& base)
{
    // Names are compared lower-cased, so with an object called texto1 the base Texto gives Texto2.
    // The loop always ends because the set of used names is finite.
    QSet<QString> usados;
    for (const TBandaModelo& b : modelo.Bandas) {
        usados.insert(b.Nome.toLower());
        for (const TObjetoModelo& o : b.Objetos)
            usados.insert(o.Nome.toLower());
    }
    for (const TConjuntoDadosModelo& c : modelo.ConjuntosDados)
        usados.insert(c.Nome.toLower());
    for (const TDialogoModelo& d : modelo.Dialogos) {
        usados.insert(d.Nome.toLower());
        for (const TControleDialogoModelo& c : d.Controles)
            usados.insert(c.Nome.toLower());
    }
    for (int i = 1;; ++i) {
        const QString nome = base + QString::number(i);
        if (!usados.contains(nome.toLower()))
            return nome;
    }
}

void TDocumentoDesigner::Executar(QUndoCommand* comando)
{
    // QUndoStack::push takes ownership of the command and calls its redo before returning, so
    // callers can read the changed model right after this call.
    m_pilha.push(comando); // push runs redo()
}

int TDocumentoDesigner::AdicionarBanda(TTipoBanda tipo)
{
    TBandaModelo banda;
    banda.Tipo = tipo;
    banda.Nome = NomeUnico(BaseNomeBanda(tipo));
    // Data bands start 6 mm high and all others 10 mm; a data band is bound to the first dataset
    // when there is one and left unbound otherwise.
    banda.Altura = tipo == TTipoBanda::DadosMestre || tipo == TTipoBanda::DadosDetalhe ? 6 : 10;
    if ((tipo == TTipoBanda::DadosMestre || tipo == TTipoBanda::DadosDetalhe)
        && !m_modelo.ConjuntosDados.isEmpty())
        banda.ConjuntoDados = m_modelo.ConjuntosDados.first().Nome;
    // A new band goes where it prints, so the canvas reads like the page.
    int posicao = int(m_modelo.Bandas.size());
    // The band goes before the first existing band that prints later, and so after any bands of
    // its own kind. Example: with a page header (order 1) and a page footer (7), a master data
    // band (3) lands at index 1; with no later band it is appended.
    for (int i = 0; i < m_modelo.Bandas.size(); ++i) {
        if (OrdemNaPagina(m_modelo.Bandas[i].Tipo) > OrdemNaPagina(tipo)) {
            posicao = i;
            break;
        }
    }
    Executar(new TComandoAdicionarBanda(this, posicao, banda));
    return posicao;
}

void TDocumentoDesigner::ExcluirBanda(int banda)
{
    Executar(new TComandoExcluirBanda(this, banda));
}

void TDocumentoDesigner::AlterarBanda(int banda, const TBandaModelo& nova)
{
    // An unchanged band adds no step. A plain change, or a band that had no name, goes through the
    // band command: with an empty old name, the rewrite below would turn every empty reference
    // field into the new name.
    const QString antigo = m_modelo.Bandas[banda].Nome;
    if (m_modelo.Bandas[banda] == nova)
        return;
    if (nova.Nome == antigo || antigo.isEmpty()) {
        Executar(new TComandoAlterarBanda(this, banda, nova));
        return;
    }
    // A renamed band keeps the bands and sub-reports that name it.
    TModeloRelatorio modelo = m_modelo;
    modelo.Bandas[banda] = nova;
    const auto trocar = [&](QString& nome) {
        if (nome == antigo)
            nome = nova.Nome;
    };
    for (TBandaModelo& b : modelo.Bandas) {
        trocar(b.BandaMestre);
        trocar(b.BandaDados);
        trocar(b.BandaCabecalho);
        trocar(b.BandaFilha);
        for (TObjetoModelo& o : b.Objetos)
            trocar(o.BandaSubRelatorio);
    }
    Executar(new TComandoAlterarModelo(this, modelo, QStringLiteral("Alterar %1").arg(nova.Nome)));
}

TRefObjeto TDocumentoDesigner::AdicionarObjeto(int banda, TTipoObjeto tipo, const QRectF& mm)
{
    TObjetoModelo objeto;
    objeto.Tipo = tipo;
    objeto.Nome = NomeUnico(BaseNomeObjeto(tipo));
    objeto.X = mm.x();
    objeto.Y = mm.y();
    objeto.Largura = mm.width();
    objeto.Altura = mm.height();
    objeto.Fonte = FontePadrao();
    if (tipo == TTipoObjeto::Imagem)
        objeto.OrigemImagem = TOrigemImagem::Logo;
    Executar(new TComandoAdicionarObjetos(this, banda, { objeto }, QStringLiteral("Inserir objeto")));
    // Read after Executar, when redo has already run; the reference is the band's last index,
    // where the new object is expected to land.
    return { banda, int(m_modelo.Bandas[banda].Objetos.size()) - 1 };
}

QList<TRefObjeto> TDocumentoDesigner::ColarObjetos(int banda, const QList<TObjetoModelo>& objetos)
{
    if (objetos.isEmpty())
        return {};
    QList<TObjetoModelo> copias;
    TModeloRelatorio provisorio = m_modelo; // names must differ among the copies too
    for (TObjetoModelo objeto : objetos) {
        // The stem is the name without its trailing digits: Texto12 gives Texto, and a name made
        // only of digits falls back to the kind's stem. Each copy is appended to the scratch model
        // before the next one is named, so if Texto1 and Texto2 exist, two pasted Texto1 objects
        // become Texto3 and Texto4.
        QString base = objeto.Nome;
        while (!base.isEmpty() && base.back().isDigit())
            base.chop(1);
        if (base.isEmpty())
            base = BaseNomeObjeto(objeto.Tipo);
        objeto.Nome = NomeUnicoEm(provisorio, base);
        provisorio.Bandas[banda].Objetos.append(objeto);
        copias.append(objeto);
    }
    // The band's size before the push; the copies are referenced as consecutive indices from here,
    // in the order of copias.
    const int primeiro = int(m_modelo.Bandas[banda].Objetos.size());
    Executar(new TComandoAdicionarObjetos(this, banda, copias, QStringLiteral("Colar")));
    QList<TRefObjeto> refs;
    for (int i = 0; i < copias.size(); ++i)
        refs.append({ banda, primeiro + i });
    return refs;
}

void TDocumentoDesigner::ExcluirObjetos(const QList<TRefObjeto>& refs)
{
    // An empty selection pushes nothing.
    if (!refs.isEmpty())
        Executar(new TComandoExcluirObjetos(this, refs));
}

void TDocumentoDesigner::AlterarObjeto(TRefObjeto ref, const TObjetoModelo& novo)
{
    // Object equality turns an edit with no changes, such as closing the editor untouched, into no
    // step at all.
    if (Objeto(ref) == novo)
        return;
    Executar(new TComandoAlterarObjeto(this, ref, novo));
}

void TDocumentoDesigner::AlterarObjetos(
    const QList<TRefObjeto>& refs, const TObjetoModelo& antes, const TObjetoModelo& depois)
{
    // Each object starts from its own current values; Nome is not among the copied fields, so
    // every object keeps its own name.
    TModeloRelatorio modelo = m_modelo;
    for (const TRefObjeto& ref : refs) {
        TObjetoModelo& o = modelo.Bandas[ref.Banda].Objetos[ref.Objeto];
        // copiar takes a pointer to a member and copies that field only when the editor changed
        // it, so a field left alone keeps each object's own value. Example: changing X from 5 to 8
        // in the shared editor sets X to 8 on all of them, while their widths stay different.
        const auto copiar = [&](auto membro) {
            if (!(antes.*membro == depois.*membro))
                o.*membro = depois.*membro;
        };
        copiar(&TObjetoModelo::X);
        copiar(&TObjetoModelo::Y);
        copiar(&TObjetoModelo::Largura);
        copiar(&TObjetoModelo::Altura);
        copiar(&TObjetoModelo::Texto);
        copiar(&TObjetoModelo::Formato);
        copiar(&TObjetoModelo::Alinhamento);
        copiar(&TObjetoModelo::Cor);
        copiar(&TObjetoModelo::Crescer);
        copiar(&TObjetoModelo::Borda);
        copiar(&TObjetoModelo::EspessuraLinha);
        copiar(&TObjetoModelo::OrigemImagem);
        copiar(&TObjetoModelo::Origem);
        copiar(&TObjetoModelo::TipoCodigo);
        copiar(&TObjetoModelo::BandaSubRelatorio);
        copiar(&TObjetoModelo::AntesImprimir);
        copiar(&TObjetoModelo::AoImprimir);
        // The font part by part: bold for all keeps each one's size.
        const auto fonte = [&](auto membro) {
            if (!(antes.Fonte.*membro == depois.Fonte.*membro))
                o.Fonte.*membro = depois.Fonte.*membro;
        };
        fonte(&TFonteModelo::Familia);
        fonte(&TFonteModelo::Tamanho);
        fonte(&TFonteModelo::Negrito);
        fonte(&TFonteModelo::Italico);
        fonte(&TFonteModelo::Sublinhado);
    }
    // AlterarModelo drops the step when no object actually changed.
    AlterarModelo(modelo, QStringLiteral("Alterar %1 objetos").arg(refs.size()));
}

void TDocumentoDesigner::DefinirGeometria(
    const QList<TRefObjeto>& refs, const QList<QRectF>& mm, const QString& texto)
{
    bool muda = false;
    // mm is read in step with refs and must have at least as many entries. When no rectangle
    // differs, for example after a click without a drag, nothing is added to the history.
    for (int i = 0; i < refs.size(); ++i) {
        const TObjetoModelo& o = Objeto(refs[i]);
        muda = muda || QRectF(o.X, o.Y, o.Largura, o.Altura) != mm[i];
    }
    if (muda)
        Executar(new TComandoGeometria(this, refs, mm, texto));
}

void TDocumentoDesigner::AlterarModelo(const TModeloRelatorio& novo, const QString& texto)
{
    // Comparing the whole template keeps edits that change nothing out of the history.
    if (novo == m_modelo)
        return;
    Executar(new TComandoAlterarModelo(this, novo, texto));
}
