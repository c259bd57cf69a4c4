/*
 * Reads a report template from XML into a TModeloRelatorio, then checks that the names by which
 * bands, objects and dialogs refer to each other exist with the right types. TLeitura walks the
 * document depth first with one QXmlStreamReader. Each Ler* method reads the current element's
 * attributes, consumes its children and leaves the reader on its end tag, so the caller's
 * readNextStartElement loop moves on to the next sibling. m_onde holds the place being read so
 * that Falhar and ErroXml can name it, and each nested reader hands its parent's place back when
 * done. Any unknown element, type or value ends reading with ERelatorio, and Validar raises its
 * own ERelatorio for broken references.
 */
#include "reports/engine/TLeitorModelo.h"

#include "reports/engine/ErroRelatorio.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

class TLeitura
{
public:
    TLeitura(const QByteArray& dados, const QString& nome) : m_xml(dados), m_nome(nome) { }

    TModeloRelatorio Ler()
    {
        TModeloRelatorio modelo;
        // readNextStartElement also returns false on a parse error, so the reader's error state
        // decides which message is given; a well-formed document with another root element gets
        // the generic one.
        if (!m_xml.readNextStartElement() || m_xml.name() != u"relatorio") {
            if (m_xml.hasError())
                ErroXml();
            Falhar(QStringLiteral("o arquivo não é um modelo de relatório"));
        }
        const auto a = m_xml.attributes();
        // When the caller gives no name, the file's own nome attribute is used in every later
        // message.
        if (m_nome.isEmpty())
            m_nome = a.value(QStringLiteral("nome")).toString();
        modelo.Nome = a.value(QStringLiteral("nome")).toString();
        modelo.Titulo = a.value(QStringLiteral("titulo")).toString();
        bool ok = false;
        // formatVersion is required, since absent or non-numeric text fails toInt. A version above
        // VersaoFormato is refused, and any version up to it is read.
        const int versao = a.value(QStringLiteral("formatVersion")).toInt(&ok);
        if (!ok)
            Falhar(QStringLiteral("falta a versão do formato (formatVersion)"));
        if (versao > TModeloRelatorio::VersaoFormato)
            Falhar(QStringLiteral("o formato %1 é mais novo que o deste programa (%2); atualize o programa")
                       .arg(versao)
                       .arg(TModeloRelatorio::VersaoFormato));

        // Each branch must consume its whole element, by reading its text, skipping it or looping
        // over its children; otherwise the next call would descend into it instead of reaching the
        // next sibling.
        while (m_xml.readNextStartElement()) {
            const auto nome = m_xml.name();
            if (nome == u"pagina")
                LerPagina(modelo);
            else if (nome == u"conjuntoDados") {
                TConjuntoDadosModelo c;
                c.Nome = m_xml.attributes().value(QStringLiteral("nome")).toString();
                c.Sql = m_xml.readElementText();
                modelo.ConjuntosDados.append(c);
            } else if (nome == u"variavel") {
                TVariavelModelo v;
                v.Nome = m_xml.attributes().value(QStringLiteral("nome")).toString();
                v.Expressao = m_xml.attributes().value(QStringLiteral("expressao")).toString();
                // Only the attributes matter here, and any content of the element is skipped.
                m_xml.skipCurrentElement();
                modelo.Variaveis.append(v);
            } else if (nome == u"script")
                modelo.Script = m_xml.readElementText();
            else if (nome == u"banda")
                modelo.Bandas.append(LerBanda());
            else if (nome == u"dialogo")
                modelo.Dialogos.append(LerDialogo());
            else
                Falhar(QStringLiteral("elemento desconhecido \"%1\"").arg(nome.toString()));
        }
        // The loop also ends on a parse error, not only on the root's end tag, so the error is
        // checked before the model is returned.
        if (m_xml.hasError())
            ErroXml();
        return modelo;
    }

    // Builds the single message format for reading errors, e.g. Não foi possível ler o modelo do
    // relatório "Vendas" (banda "Total"): tipo de banda desconhecido "x". The place in parentheses
    // appears only when one is given.
    [[noreturn]] void Falhar(const QString& motivo, const QString& onde = {}) const
    {
        QString texto = QStringLiteral("Não foi possível ler o modelo do relatório \"%1\"").arg(m_nome);
        if (!onde.isEmpty())
            texto += QStringLiteral(" (%1)").arg(onde);
        throw ERelatorio(texto + QStringLiteral(": ") + motivo + QLatin1Char('.'));
    }

private:
    [[noreturn]] void ErroXml() const
    {
        // The reader's own error text is combined with its line, its column and the current place
        // in the template.
        Falhar(QStringLiteral("%1 na linha %2, coluna %3")
                   .arg(m_xml.errorString())
                   .arg(m_xml.lineNumber())
                   .arg(m_xml.columnNumber()),
            m_onde);
    }

    // An absent or empty attribute keeps the default. Anything else must parse in the C locale as
    // a number from 0 to 10000 inclusive, so "210.5" gives 210.5, while "-1", "abc", "12,5" or
    // "12000" fail with a message naming the attribute and the place.
    double Numero(const QString& atributo, double padrao)
    {
        const auto texto = m_xml.attributes().value(atributo);
        if (texto.isEmpty())
            return padrao;
        bool ok = false;
        const double valor = texto.toDouble(&ok);
        if (!ok || valor < 0 || valor > 10000)
            Falhar(QStringLiteral("o valor \"%1\" de \"%2\" não é uma medida válida em milímetros")
                       .arg(texto.toString(), atributo),
                m_onde);
        return valor;
    }

    // The same rule applies to whole numbers, so "12.5" fails here where Numero would accept it.
    int Pixels(const QString& atributo, int padrao)
    {
        const auto texto = m_xml.attributes().value(atributo);
        if (texto.isEmpty())
            return padrao;
        bool ok = false;
        const int valor = texto.toInt(&ok);
        if (!ok || valor < 0 || valor > 10000)
            Falhar(QStringLiteral("o valor \"%1\" de \"%2\" não é uma medida válida em pixels")
                       .arg(texto.toString(), atributo),
                m_onde);
        return valor;
    }

    // Only the exact text "1" is true; "true", "0" or an absent attribute all give false.
    bool Sinal(const QString& atributo) { return m_xml.attributes().value(atributo) == u"1"; }
    QString Texto(const QString& atributo) { return m_xml.attributes().value(atributo).toString(); }

    void LerPagina(TModeloRelatorio& m)
    {
        m_onde = QStringLiteral("página");
        // Each attribute overrides the model's current value and an absent one keeps it, so a
        // second page element changes only the measures it names.
        m.LarguraPagina = Numero(QStringLiteral("largura"), m.LarguraPagina);
        m.AlturaPagina = Numero(QStringLiteral("altura"), m.AlturaPagina);
        m.MargemEsquerda = Numero(QStringLiteral("margemEsquerda"), m.MargemEsquerda);
        m.MargemDireita = Numero(QStringLiteral("margemDireita"), m.MargemDireita);
        m.MargemSuperior = Numero(QStringLiteral("margemSuperior"), m.MargemSuperior);
        m.MargemInferior = Numero(QStringLiteral("margemInferior"), m.MargemInferior);
        // The usable area is checked only after all six measures are set, so margins are judged
        // against the final page size.
        if (m.AlturaUtil() < 10 || m.LarguraUtil() < 10)
            Falhar(QStringLiteral("as margens não deixam espaço na página"), m_onde);
        // Children of the page element are not read.
        m_xml.skipCurrentElement();
        m_onde.clear();
    }

    TBandaModelo LerBanda()
    {
        TBandaModelo b;
        b.Nome = Texto(QStringLiteral("nome"));
        // The place is set before any check, so every failure inside the band names it.
        m_onde = QStringLiteral("banda \"%1\"").arg(b.Nome);
        const QString tipo = Texto(QStringLiteral("tipo"));
        bool conhecido = false;
        // Every value from 0 through Filha is compared by its written name, and a type that
        // matches none of them fails.
        for (int i = 0; i <= int(TTipoBanda::Filha); ++i) {
            if (NomeTipoBanda(TTipoBanda(i)) == tipo) {
                b.Tipo = TTipoBanda(i);
                conhecido = true;
            }
        }
        if (!conhecido)
            Falhar(QStringLiteral("tipo de banda desconhecido \"%1\"").arg(tipo), m_onde);
        b.Altura = Numero(QStringLiteral("altura"), b.Altura);
        b.ConjuntoDados = Texto(QStringLiteral("conjuntoDados"));
        b.BandaMestre = Texto(QStringLiteral("bandaMestre"));
        b.Condicao = Texto(QStringLiteral("condicao"));
        b.BandaDados = Texto(QStringLiteral("bandaDados"));
        b.BandaCabecalho = Texto(QStringLiteral("bandaCabecalho"));
        b.BandaFilha = Texto(QStringLiteral("bandaFilha"));
        b.ManterJunto = Sinal(QStringLiteral("manterJunto"));
        b.ManterComDados = Sinal(QStringLiteral("manterComDados"));
        b.NovaPagina = Sinal(QStringLiteral("novaPagina"));
        // Band events are child elements whose text is the script. Each object is read by
        // LerObjeto, which hands the place back to this band.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"antesImprimir")
                b.AntesImprimir = m_xml.readElementText();
            else if (m_xml.name() == u"aoImprimir")
                b.AoImprimir = m_xml.readElementText();
            else if (m_xml.name() == u"objeto")
                b.Objetos.append(LerObjeto(b.Nome));
            else
                Falhar(QStringLiteral("elemento desconhecido \"%1\"").arg(m_xml.name().toString()), m_onde);
        }
        if (m_xml.hasError())
            ErroXml();
        // Clearing the place keeps band names out of messages about later top-level elements.
        m_onde.clear();
        return b;
    }

    TObjetoModelo LerObjeto(const QString& banda)
    {
        TObjetoModelo o;
        o.Nome = Texto(QStringLiteral("nome"));
        m_onde = QStringLiteral("objeto \"%1\" da banda \"%2\"").arg(o.Nome, banda);
        const QString tipo = Texto(QStringLiteral("tipo"));
        bool conhecido = false;
        for (int i = 0; i <= int(TTipoObjeto::TextoRico); ++i) {
            if (NomeTipoObjeto(TTipoObjeto(i)) == tipo) {
                o.Tipo = TTipoObjeto(i);
                conhecido = true;
            }
        }
        if (!conhecido)
            Falhar(QStringLiteral("tipo de objeto desconhecido \"%1\"").arg(tipo), m_onde);
        o.X = Numero(QStringLiteral("x"), 0);
        o.Y = Numero(QStringLiteral("y"), 0);
        o.Largura = Numero(QStringLiteral("largura"), 0);
        o.Altura = Numero(QStringLiteral("altura"), 0);
        o.Formato = Texto(QStringLiteral("formato"));
        // Words are separated by spaces and combined, so "direita meio" gives AlignRight |
        // AlignVCenter. Any other word fails, and an absent attribute leaves the default
        // alignment.
        const QString alinhamento = Texto(QStringLiteral("alinhamento"));
        if (!alinhamento.isEmpty()) {
            Qt::Alignment a;
            const QStringList partes = alinhamento.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& parte : partes) {
                if (parte == u"esquerda")
                    a |= Qt::AlignLeft;
                else if (parte == u"direita")
                    a |= Qt::AlignRight;
                else if (parte == u"centro")
                    a |= Qt::AlignHCenter;
                else if (parte == u"topo")
                    a |= Qt::AlignTop;
                else if (parte == u"meio")
                    a |= Qt::AlignVCenter;
                else if (parte == u"base")
                    a |= Qt::AlignBottom;
                else
                    Falhar(QStringLiteral("alinhamento desconhecido \"%1\"").arg(parte), m_onde);
            }
            o.Alinhamento = a;
        }
        // The attribute's presence, not its text, decides the check, so an empty cor="" reaches
        // QColor, is invalid and fails, while an absent one keeps the default colour. QColor
        // accepts forms such as "#ff0000" and colour names.
        if (m_xml.attributes().hasAttribute(QStringLiteral("cor"))) {
            o.Cor = QColor(Texto(QStringLiteral("cor")));
            if (!o.Cor.isValid())
                Falhar(QStringLiteral("cor inválida \"%1\"").arg(Texto(QStringLiteral("cor"))), m_onde);
        }
        o.Crescer = Sinal(QStringLiteral("crescer"));
        o.Borda = Sinal(QStringLiteral("borda"));
        o.EspessuraLinha = Numero(QStringLiteral("espessuraLinha"), o.EspessuraLinha);
        // "campo" and an empty value keep the default source; only "arquivo" and "logo" change it.
        const QString origem = Texto(QStringLiteral("origem"));
        if (origem == u"arquivo")
            o.OrigemImagem = TOrigemImagem::Arquivo;
        else if (origem == u"logo")
            o.OrigemImagem = TOrigemImagem::Logo;
        else if (!origem.isEmpty() && origem != u"campo")
            Falhar(QStringLiteral("origem de imagem desconhecida \"%1\"").arg(origem), m_onde);
        o.Origem = Texto(QStringLiteral("caminho"));
        // Likewise "code128" or no value keeps the default code, and only "ean13" changes it.
        const QString codigo = Texto(QStringLiteral("codigo"));
        if (codigo == u"ean13")
            o.TipoCodigo = TTipoCodigoBarras::Ean13;
        else if (!codigo.isEmpty() && codigo != u"code128")
            Falhar(QStringLiteral("código de barras desconhecido \"%1\"").arg(codigo), m_onde);
        o.BandaSubRelatorio = Texto(QStringLiteral("banda"));
        while (m_xml.readNextStartElement()) {
            const auto nome = m_xml.name();
            if (nome == u"fonte") {
                o.Fonte.Familia = Texto(QStringLiteral("familia"));
                // The size must first pass Numero's 0 to 10000 check and then lie between 1 and
                // 400. An absent size keeps the default, which is checked too.
                o.Fonte.Tamanho = Numero(QStringLiteral("tamanho"), o.Fonte.Tamanho);
                if (o.Fonte.Tamanho < 1 || o.Fonte.Tamanho > 400)
                    Falhar(QStringLiteral("tamanho de fonte inválido"), m_onde);
                o.Fonte.Negrito = Sinal(QStringLiteral("negrito"));
                o.Fonte.Italico = Sinal(QStringLiteral("italico"));
                o.Fonte.Sublinhado = Sinal(QStringLiteral("sublinhado"));
                m_xml.skipCurrentElement();
            } else if (nome == u"texto")
                o.Texto = m_xml.readElementText();
            else if (nome == u"antesImprimir")
                o.AntesImprimir = m_xml.readElementText();
            else if (nome == u"aoImprimir")
                o.AoImprimir = m_xml.readElementText();
            else
                Falhar(QStringLiteral("elemento desconhecido \"%1\"").arg(nome.toString()), m_onde);
        }
        if (m_xml.hasError())
            ErroXml();
        // The place returns to the enclosing band, so a later error in that band still names it.
        m_onde = QStringLiteral("banda \"%1\"").arg(banda);
        return o;
    }

    TDialogoModelo LerDialogo()
    {
        TDialogoModelo d;
        d.Nome = Texto(QStringLiteral("nome"));
        m_onde = QStringLiteral("diálogo \"%1\"").arg(d.Nome);
        d.Titulo = Texto(QStringLiteral("titulo"));
        // Dialog sizes and control positions are whole pixels, unlike band and object measures,
        // which are read by Numero.
        d.Largura = Pixels(QStringLiteral("largura"), d.Largura);
        d.Altura = Pixels(QStringLiteral("altura"), d.Altura);
        // The dialog's events are attributes, while band and object events are child elements.
        d.AoMostrar = Texto(QStringLiteral("aoMostrar"));
        d.AoConfirmar = Texto(QStringLiteral("aoConfirmar"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"controle")
                d.Controles.append(LerControle(d.Nome));
            else
                Falhar(QStringLiteral("elemento desconhecido \"%1\"").arg(m_xml.name().toString()), m_onde);
        }
        if (m_xml.hasError())
            ErroXml();
        m_onde.clear();
        return d;
    }

    TControleDialogoModelo LerControle(const QString& dialogo)
    {
        TControleDialogoModelo c;
        c.Nome = Texto(QStringLiteral("nome"));
        m_onde = QStringLiteral("controle \"%1\" do diálogo \"%2\"").arg(c.Nome, dialogo);
        const QString tipo = Texto(QStringLiteral("tipo"));
        bool conhecido = false;
        for (int i = 0; i <= int(TTipoControleDialogo::Botao); ++i) {
            if (NomeTipoControle(TTipoControleDialogo(i)) == tipo) {
                c.Tipo = TTipoControleDialogo(i);
                conhecido = true;
            }
        }
        if (!conhecido)
            Falhar(QStringLiteral("tipo de controle desconhecido \"%1\"").arg(tipo), m_onde);
        c.X = Pixels(QStringLiteral("x"), 0);
        c.Y = Pixels(QStringLiteral("y"), 0);
        c.Largura = Pixels(QStringLiteral("largura"), 0);
        c.Altura = Pixels(QStringLiteral("altura"), 0);
        c.Texto = Texto(QStringLiteral("texto"));
        c.Titulo = Texto(QStringLiteral("titulo"));
        c.Parametro = Texto(QStringLiteral("parametro"));
        c.Valor = Texto(QStringLiteral("valor"));
        c.Sql = Texto(QStringLiteral("sql"));
        c.Itens = Texto(QStringLiteral("itens"));
        c.AoClicar = Texto(QStringLiteral("aoClicar"));
        const QString resultado = Texto(QStringLiteral("resultado"));
        if (resultado == u"ok")
            c.Resultado = TResultadoBotao::Ok;
        else if (resultado == u"cancelar")
            c.Resultado = TResultadoBotao::Cancelar;
        else if (!resultado.isEmpty())
            Falhar(QStringLiteral("resultado de botão desconhecido \"%1\"").arg(resultado), m_onde);
        // No children of a control are read; anything inside is skipped.
        m_xml.skipCurrentElement();
        m_onde = QStringLiteral("diálogo \"%1\"").arg(dialogo);
        return c;
    }

    QXmlStreamReader m_xml;
    QString m_nome;
    QString m_onde;
};

// Validation messages use their own form, e.g. O relatório "Vendas" não pode ser executado (banda
// "Itens"): ..., and the place is always given.
[[noreturn]] void FalharValidacao(const QString& relatorio, const QString& onde, const QString& motivo)
{
    throw ERelatorio(
        QStringLiteral("O relatório \"%1\" não pode ser executado (%2): %3.").arg(relatorio, onde, motivo));
}

} // namespace

TModeloRelatorio TLeitorModelo::Ler(const QByteArray& xml, const QString& nomeRelatorio)
{
    TLeitura leitura(xml, nomeRelatorio);
    TModeloRelatorio modelo = leitura.Ler();
    // Validation runs after every successful read and names the report as the caller did, or by
    // the file's nome when the caller gave none.
    Validar(modelo, nomeRelatorio.isEmpty() ? modelo.Nome : nomeRelatorio);
    return modelo;
}

TModeloRelatorio TLeitorModelo::LerArquivo(const QString& caminho, const QString& nomeRelatorio)
{
    QFile arquivo(caminho);
    // When opening fails, the message uses the path as the report name if no name was given, then
    // shows the path and the file system's reason.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ERelatorio(
            QStringLiteral("Não foi possível abrir o modelo do relatório \"%1\" (%2): %3.")
                .arg(nomeRelatorio.isEmpty() ? caminho : nomeRelatorio, caminho, arquivo.errorString()));
    return Ler(arquivo.readAll(), nomeRelatorio);
}

void TLeitorModelo::Validar(const TModeloRelatorio& m, const QString& nomeRelatorio)
{
    const QString relatorio = nomeRelatorio.isEmpty() ? m.Nome : nomeRelatorio;
    QStringList nomes;
    for (const TBandaModelo& b : m.Bandas) {
        const QString onde = QStringLiteral("banda \"%1\"").arg(b.Nome);
        // Band names are compared with letter case, so "Itens" and "itens" may coexist, while an
        // empty name always fails.
        if (b.Nome.isEmpty() || nomes.contains(b.Nome))
            FalharValidacao(relatorio, onde, QStringLiteral("cada banda precisa de um nome único"));
        nomes.append(b.Nome);
        const bool dados = b.Tipo == TTipoBanda::DadosMestre || b.Tipo == TTipoBanda::DadosDetalhe;
        // Only master and detail data bands must name an existing dataset; other bands may leave
        // it empty.
        if (dados && !m.ConjuntoDados(b.ConjuntoDados))
            FalharValidacao(relatorio, onde,
                QStringLiteral("o conjunto de dados \"%1\" não existe no relatório").arg(b.ConjuntoDados));
        if (b.Tipo == TTipoBanda::DadosDetalhe) {
            const TBandaModelo* mestre = m.Banda(b.BandaMestre);
            // A detail band's master may itself be a detail band, so masters can chain several
            // levels deep.
            if (!mestre
                || (mestre->Tipo != TTipoBanda::DadosMestre && mestre->Tipo != TTipoBanda::DadosDetalhe))
                FalharValidacao(
                    relatorio, onde, QStringLiteral("a banda mestre \"%1\" não existe").arg(b.BandaMestre));
        }
        // A condition made only of spaces counts as missing.
        if (b.Tipo == TTipoBanda::CabecalhoGrupo && b.Condicao.trimmed().isEmpty())
            FalharValidacao(relatorio, onde, QStringLiteral("o cabeçalho de grupo não tem condição"));
        if (b.Tipo == TTipoBanda::RodapeGrupo) {
            const TBandaModelo* cabecalho = m.Banda(b.BandaCabecalho);
            if (!cabecalho || cabecalho->Tipo != TTipoBanda::CabecalhoGrupo)
                FalharValidacao(relatorio, onde,
                    QStringLiteral("o cabeçalho de grupo \"%1\" não existe").arg(b.BandaCabecalho));
        }
        // A child band is optional, but a name that is given must point to a band of type Filha.
        if (!b.BandaFilha.isEmpty()) {
            const TBandaModelo* filha = m.Banda(b.BandaFilha);
            if (!filha || filha->Tipo != TTipoBanda::Filha)
                FalharValidacao(
                    relatorio, onde, QStringLiteral("a banda filha \"%1\" não existe").arg(b.BandaFilha));
        }
        for (const TObjetoModelo& o : b.Objetos) {
            // Only sub-report objects name a band, and that band must be a detail data band.
            if (o.Tipo != TTipoObjeto::SubRelatorio)
                continue;
            const TBandaModelo* sub = m.Banda(o.BandaSubRelatorio);
            if (!sub || sub->Tipo != TTipoBanda::DadosDetalhe)
                FalharValidacao(relatorio,
                    QStringLiteral("objeto \"%1\" da banda \"%2\"").arg(o.Nome, b.Nome),
                    QStringLiteral("a banda de detalhe \"%1\" do sub-relatório não existe")
                        .arg(o.BandaSubRelatorio));
        }
    }
    // Dialogs and their controls are globals of the run's script by name: one name each
    // within a dialog (a later dialog's "btnOk" takes the name over when it is built).
    QStringList nomesDialogo;
    for (const TDialogoModelo& d : m.Dialogos) {
        // Dialog names are compared ignoring letter case, unlike band names.
        if (d.Nome.isEmpty() || nomesDialogo.contains(d.Nome, Qt::CaseInsensitive))
            FalharValidacao(relatorio, QStringLiteral("diálogo \"%1\"").arg(d.Nome),
                QStringLiteral("cada diálogo precisa de um nome único"));
        nomesDialogo.append(d.Nome);
    }
    for (const TDialogoModelo& d : m.Dialogos) {
        // Each dialog's check starts from all dialog names, so no control can share a name with
        // any dialog. It then adds the dialog's own controls in turn, so "btnOk" and "BTNOK" clash
        // within one dialog.
        QStringList nomes = nomesDialogo;
        for (const TControleDialogoModelo& c : d.Controles) {
            if (c.Nome.isEmpty() || nomes.contains(c.Nome, Qt::CaseInsensitive))
                FalharValidacao(relatorio,
                    QStringLiteral("controle \"%1\" do diálogo \"%2\"").arg(c.Nome, d.Nome),
                    QStringLiteral("cada controle precisa de um nome único no diálogo"));
            nomes.append(c.Nome);
        }
    }
    // Group headers are checked for their data band in a separate pass after the dialogs, so this
    // error comes only when every earlier check has passed. The data band must be a master data
    // band, not a detail one.
    for (const TBandaModelo& b : m.Bandas) {
        if (b.Tipo == TTipoBanda::CabecalhoGrupo) {
            const TBandaModelo* dados = m.Banda(b.BandaDados);
            if (!dados || dados->Tipo != TTipoBanda::DadosMestre)
                FalharValidacao(relatorio, QStringLiteral("banda \"%1\"").arg(b.Nome),
                    QStringLiteral("a banda de dados \"%1\" do grupo não existe").arg(b.BandaDados));
        }
    }
}
