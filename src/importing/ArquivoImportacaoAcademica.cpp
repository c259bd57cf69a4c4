/*
 * Reads the academic system's fixed-width client file. The bytes are decoded to text and split
 * into lines, and each line is cut into a TCliente at fixed columns and then checked. Ler ties
 * these steps together: it rejects a line on the first problem found, and also when its login was
 * already accepted on an earlier line. Accepted clients, their line numbers and the problems all
 * come out in file order.
 */
#include "importing/ArquivoImportacaoAcademica.h"

#include "util/Funcoes.h"

#include <QSet>
#include <QStringDecoder>

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t Cp1252[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };

// Posicao counts from 1, as the layout does, so Campo(l, 16, 100) takes characters 15 to 114 of l.
// A line shorter than the field gives a shorter or empty text.
QString Campo(const QString& Linha, int Posicao, int Tamanho)
{
    return Linha.mid(Posicao - 1, Tamanho);
}

QString CampoAparado(const QString& Linha, int Posicao, int Tamanho)
{
    return Campo(Linha, Posicao, Tamanho).trimmed();
}

// What the register keeps of the texts the file may write longer.
struct TLimite
{
    const char* Nome;
    QString TCliente::*Campo;
    int Tamanho;
};
// The file's name field is 100 wide and its e-mail 50, wider than these limits, so Problema
// rejects a line whose trimmed text is longer.
constexpr TLimite Limites[] = {
    { "Nome", &TCliente::Nome, 50 },
    { "Email", &TCliente::Email, 40 },
};

} // namespace

QString TArquivoImportacaoAcademica::Decodificar(const QByteArray& Dados)
{
    // Strict UTF-8 is tried first. hasError tells whether any byte sequence was invalid, and only
    // then is the Windows-1252 reading used.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(Dados);
    if (!utf8.hasError())
        return texto.startsWith(QChar(0xFEFF)) ? texto.mid(1) : texto;
    // In Windows-1252 one byte gives one character, so the result has exactly as many characters
    // as bytes and is filled in place.
    QString resultado(Dados.size(), Qt::Uninitialized);
    QChar* destino = resultado.data();
    for (const char c : Dados) {
        const auto b = static_cast<unsigned char>(c);
        *destino++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252[b - 0x80]) : QChar(b);
    }
    return resultado;
}

QStringList TArquivoImportacaoAcademica::Linhas(const QByteArray& Dados)
{
    const QString texto = Decodificar(Dados);
    // An empty file gives no lines rather than one empty line, so TotalLinhas is 0 and the caller
    // can report an empty file.
    if (texto.isEmpty())
        return {};
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // A final break leaves an empty last element: "a\nb\n" splits into "a", "b", "" and the "" is
    // dropped. Only that one is dropped, so blank lines before it stay and are reported as too
    // short.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    // Lines are split on LF only, so a CR LF file leaves a CR at the end of each line; it is
    // removed here before any column is cut.
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

TCliente TArquivoImportacaoAcademica::InterpretarLinha(const QString& Linha)
{
    TCliente c;
    // Blanks after the login are padding: the classic server ignored them when comparing.
    c.Login = RemoverZerosEsquerda(Campo(Linha, 1, 15));
    // Unlike the other fields the login is not passed through trimmed(): only trailing blanks are
    // chopped.
    while (c.Login.endsWith(QLatin1Char(' ')))
        c.Login.chop(1);
    c.Nome = CampoAparado(Linha, 16, 100);
    c.NumeroCartaoPermanente = SomenteDigitos(CampoAparado(Linha, 116, 8));
    c.DataNascimento = CampoAparado(Linha, 124, 10);
    // A missing birth date gets a fixed default so the line still passes the date check. A date
    // that is present but unreadable is kept as written and rejected in Problema.
    if (c.DataNascimento.isEmpty())
        c.DataNascimento = QStringLiteral("01/01/2000");
    c.Sexo = CampoAparado(Linha, 134, 1);
    c.Email = CampoAparado(Linha, 135, 50);
    c.Fone = CampoAparado(Linha, 185, 20);
    c.Celular = CampoAparado(Linha, 205, 20);
    c.Logradouro = CampoAparado(Linha, 225, 50);
    c.Complemento = CampoAparado(Linha, 275, 30);
    c.Bairro = CampoAparado(Linha, 305, 40);
    c.Cidade = CampoAparado(Linha, 345, 40);
    c.UF = CampoAparado(Linha, 385, 2);
    c.Cep = CampoAparado(Linha, 387, 9);
    // Each of the five grouping fields is 100 wide and starts at 396 + 100 * i, so the fifth (i =
    // 4) covers columns 796 to 895. A line that ends at the CEP still passes the length check, and
    // its groups come out empty.
    for (int i = 0; i < 5; ++i)
        c.CampoAgrupamento[i] = CampoAparado(Linha, 396 + 100 * i, 100);
    return c;
}

QDate TArquivoImportacaoAcademica::LerData(const QString& Texto)
{
    // Invalid when the text does not match the pattern or names no real day, e.g. "31/02/2001".
    return QDate::fromString(Texto, QStringLiteral("dd/MM/yyyy"));
}

int TArquivoImportacaoAcademica::LerCartao(const QString& Texto, bool* ok)
{
    const int numero = SomenteDigitos(Texto).toInt(ok);
    // ok is written by toInt, so it must point to a bool. On failure -1 is returned, so callers
    // must test *ok, not the value.
    return *ok ? numero : -1;
}

QString TArquivoImportacaoAcademica::Problema(const QString& Linha, const TCliente& Cliente)
{
    // Checks run in order and the first failing one is the reason. Length comes first because a
    // short line's fields would be empty and give a misleading reason.
    if (Linha.size() < TamanhoMinimoLinha)
        return QStringLiteral("linha com %1 caracteres; o mínimo é %2.")
            .arg(Linha.size())
            .arg(TamanhoMinimoLinha);
    if (Cliente.Login.trimmed().isEmpty())
        return QStringLiteral("login não informado.");
    if (Cliente.Nome.isEmpty())
        return QStringLiteral("nome não informado.");
    if (!LerData(Cliente.DataNascimento).isValid())
        return QStringLiteral("data de nascimento inválida (\"%1\").").arg(Cliente.DataNascimento);
    // The card field is read again as written. When it has text but NumeroCartaoPermanente came
    // out empty from SomenteDigitos, the line is reported with that text.
    const QString cartao = CampoAparado(Linha, 116, 8);
    if (!cartao.isEmpty() && Cliente.NumeroCartaoPermanente.isEmpty())
        return QStringLiteral("número do cartão permanente inválido (\"%1\").").arg(cartao);
    for (const TLimite& limite : Limites)
        if ((Cliente.*limite.Campo).size() > limite.Tamanho)
            return QStringLiteral("%1 com mais de %2 caracteres.")
                .arg(QString::fromLatin1(limite.Nome))
                .arg(limite.Tamanho);
    return {};
}

TLeituraArquivo TArquivoImportacaoAcademica::Ler(const QByteArray& Dados)
{
    TLeituraArquivo leitura;
    const QStringList linhas = Linhas(Dados);
    leitura.TotalLinhas = int(linhas.size());
    // Only accepted lines record their login. A rejected line's login is not kept, so a later line
    // with the same login can still be accepted.
    QHash<QString, int> vistos; // login -> line of its first occurrence
    for (int i = 0; i < linhas.size(); ++i) {
        const TCliente cliente = InterpretarLinha(linhas[i]);
        QString motivo = Problema(linhas[i], cliente);
        if (motivo.isEmpty()) {
            // The duplicate test runs only when the line is otherwise fine, and compares logins
            // exactly, case included.
            const auto visto = vistos.constFind(cliente.Login);
            if (visto != vistos.cend())
                motivo = QStringLiteral("login %1 repetido (já na linha %2).").arg(cliente.Login).arg(*visto);
        }
        if (!motivo.isEmpty()) {
            // Line numbers shown to the user count from 1.
            leitura.Problemas.append({ i + 1, motivo });
            continue;
        }
        vistos.insert(cliente.Login, i + 1);
        leitura.Clientes.append(cliente);
        leitura.Linhas.append(i + 1);
    }
    return leitura;
}
