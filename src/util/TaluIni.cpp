/*
 * Keeps an INI file as a list of lines that is reloaded on every call, so nothing is cached
 * between calls and TArquivoIni holds only the path. Carregar reads the bytes, and Decodificar
 * picks the encoding (UTF-8, UTF-8 with a byte-order mark, or Windows-1252) and splits the text
 * into lines that keep their own endings. Reads find keys with PercorrerChaves. Writes go through
 * Alterar, which takes the lock file, reloads, lets a callback edit the lines and, only when the
 * callback reports a change, encodes them back with Codificar in the same encoding and commits
 * them through QSaveFile. The free functions at the end open TALU.INI in the program folder afresh
 * on each call.
 */
#include "util/TaluIni.h"

#include "util/Ansi.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>
#include <utility>

namespace {

// Long enough for another process to finish one small write, short enough not to
// freeze the window when a lock is stuck.
constexpr int EsperaTravaMs = 3000;

// The encoding the file was read in. Codificar writes back in the same one, so a Windows-1252 file
// is not turned into UTF-8, and a byte-order mark is kept or left out as it was found.
enum class Codificacao { Utf8, Utf8ComBom, Ansi };

// Text and line ending are kept apart, so searches ignore the ending while a rewrite gives each
// line back with its own ending, even in files that mix CRLF and LF.
struct Linha
{
    QString texto;
    QString fim; // "\r\n", "\n", or empty for a last line without a line break
};

// fimDeLinha is the ending given to inserted lines: the first ending found in the file, or CRLF
// for a new file or one without any line break.
struct ConteudoIni
{
    Codificacao codificacao = Codificacao::Utf8;
    QString fimDeLinha = QStringLiteral("\r\n");
    QList<Linha> linhas;
};

// The UTF-8 byte-order mark.
const QByteArray Bom("\xEF\xBB\xBF");

QString Nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// Used for every section and key name comparison, so "login" and "LOGIN" are the same name.
bool MesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// An empty file gives no lines, and a final line break adds no empty line, because the loop stops
// once inicio reaches the end. Example: "[A]\r\nx=1" gives {"[A]", "\r\n"} and {"x=1", ""}.
ConteudoIni Decodificar(const QByteArray& bytes)
{
    ConteudoIni conteudo;
    QByteArrayView corpo(bytes);
    if (bytes.startsWith(Bom)) {
        conteudo.codificacao = Codificacao::Utf8ComBom;
        corpo = corpo.sliced(Bom.size());
    }
    // Stateless: a multibyte sequence cut off at the end of the file counts as an error instead of
    // being held for a later call, so a truncated UTF-8 file is also read as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(corpo);
    if (utf8.hasError()) {
        // Legacy files were written in the Windows code page; a BOM followed by invalid
        // UTF-8 is taken as Windows-1252 text too, so that every byte survives a write.
        conteudo.codificacao = Codificacao::Ansi;
        // The whole array is decoded, BOM included, so those three bytes become characters at the
        // start of the first line instead of being dropped.
        texto = DeAnsi(bytes);
    }

    // Only the first line ending decides fimDeLinha. Later lines keep their own ending in
    // Linha::fim, whatever it is.
    bool fimConhecido = false;
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        const qsizetype quebra = texto.indexOf(u'\n', inicio);
        if (quebra < 0) {
            conteudo.linhas.append({ texto.mid(inicio), QString() });
            break;
        }
        // quebra > inicio keeps the lookback inside the current line, and off index -1 when the
        // file starts with a line break. An empty LF line is therefore never taken as CRLF, and a
        // lone "\r" elsewhere stays in the text.
        const bool crlf = quebra > inicio && texto[quebra - 1] == u'\r';
        const qsizetype fimTexto = crlf ? quebra - 1 : quebra;
        Linha linha { texto.mid(inicio, fimTexto - inicio),
            crlf ? QStringLiteral("\r\n") : QStringLiteral("\n") };
        if (!fimConhecido) {
            conteudo.fimDeLinha = linha.fim;
            fimConhecido = true;
        }
        conteudo.linhas.append(std::move(linha));
        inicio = quebra + 1;
    }
    return conteudo;
}

// Joins the lines with their own endings, so a last line that had no break is still written
// without one.
QByteArray Codificar(const ConteudoIni& conteudo)
{
    QString texto;
    for (const Linha& linha : conteudo.linhas)
        texto += linha.texto + linha.fim;
    switch (conteudo.codificacao) {
    case Codificacao::Ansi:
        return ParaAnsi(texto);
    case Codificacao::Utf8ComBom:
        return Bom + texto.toUtf8();
    case Codificacao::Utf8:
        break;
    }
    return texto.toUtf8();
}

/// The file's content; nullopt when it does not exist. An existing file that cannot be
/// read is "missing" for a read, but an error for a write, which must never replace it.
std::optional<ConteudoIni> Carregar(const QString& caminho, bool paraGravar)
{
    QFile arquivo(caminho);
    // A missing file is not an error for either kind of call; a write then starts from an empty
    // content.
    if (!arquivo.exists())
        return std::nullopt;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        if (paraGravar)
            throw EKelvora(QStringLiteral("Não foi possível ler o arquivo %1.").arg(Nativo(caminho)));
        return std::nullopt;
    }
    return Decodificar(arquivo.readAll());
}

// A section is a trimmed line that starts with "[" and contains "]". The name is the text up to
// the first "]", trimmed, and anything after it is ignored: "  [ Login ] ;x" gives "Login". A "["
// without a "]" is neither a section nor a key.
bool EhSecao(const QString& linha, QString* nome)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype fecha = t.indexOf(u']');
    if (fecha < 0)
        return false;
    *nome = t.mid(1, fecha - 1).trimmed();
    return true;
}

// Blank lines, comments and section lines are not keys, and neither is a line that starts with "="
// (an empty name). The name ends at the first "=", so values may contain "=". Only one pair of
// quotes is removed: k = ""a"" reads as "a" with its quotes.
bool EhChave(const QString& linha, QString* chave, QString* valor)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t[0] == u';' || t[0] == u'#' || t[0] == u'[')
        return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual <= 0)
        return false;
    *chave = t.left(igual).trimmed();
    if (valor) {
        QString v = t.mid(igual + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            v = v.mid(1, v.size() - 2);
        *valor = v;
    }
    return true;
}

/// Calls f(index, key, value) for each key line inside every section named Secao.
template<typename F>
void PercorrerChaves(const ConteudoIni& conteudo, const QString& Secao, F&& f)
{
    // dentro is recomputed at each section header, so a section name repeated later in the file is
    // visited again. Keys before the first header belong to no section.
    const QString secao = Secao.trimmed();
    bool dentro = false;
    for (qsizetype i = 0; i < conteudo.linhas.size(); ++i) {
        const QString& texto = conteudo.linhas[i].texto;
        QString nome;
        if (EhSecao(texto, &nome)) {
            dentro = MesmoNome(nome, secao);
            continue;
        }
        QString chave;
        QString valor;
        if (dentro && EhChave(texto, &chave, &valor))
            f(i, chave, valor);
    }
}

std::optional<QString> Procurar(const ConteudoIni& conteudo, const QString& Secao, const QString& Chave)
{
    // Only the first match in file order is kept; later duplicates of the key are ignored.
    std::optional<QString> achado;
    const QString chave = Chave.trimmed();
    PercorrerChaves(conteudo, Secao, [&](qsizetype, const QString& nome, const QString& valor) {
        if (!achado && MesmoNome(nome, chave))
            achado = valor;
    });
    return achado;
}

/// Where a new key of the section goes: after its last non-blank line, so that blank
/// lines separating it from the next section stay where they are. -1 when the section
/// does not exist.
qsizetype PosicaoNovaChave(const ConteudoIni& conteudo, const QString& Secao)
{
    // Only the first section with the name counts, because the loop stops at the next header once
    // that section is found. Example: "[A]", "x=1", "", "[B]" gives 2, so the new key goes in
    // before the blank line.
    const QString secao = Secao.trimmed();
    qsizetype posicao = -1;
    for (qsizetype i = 0; i < conteudo.linhas.size(); ++i) {
        const QString& texto = conteudo.linhas[i].texto;
        QString nome;
        if (EhSecao(texto, &nome)) {
            if (posicao >= 0)
                break;
            if (MesmoNome(nome, secao))
                posicao = i + 1;
        } else if (posicao >= 0 && !texto.trimmed().isEmpty()) {
            posicao = i + 1;
        }
    }
    return posicao;
}

// If the line before the insertion point is the file's last line and has no break, it gets
// fimDeLinha first; without this the new line would be joined onto it when written. At position 0
// there is no previous line to fix.
void InserirLinha(ConteudoIni& conteudo, qsizetype posicao, const QString& texto)
{
    if (posicao > 0 && conteudo.linhas[posicao - 1].fim.isEmpty())
        conteudo.linhas[posicao - 1].fim = conteudo.fimDeLinha;
    conteudo.linhas.insert(posicao, Linha { texto, conteudo.fimDeLinha });
}

bool TemQuebra(const QString& texto)
{
    return texto.contains(u'\n') || texto.contains(u'\r');
}

// Each refused name would read back differently: a line break splits the line, "]" ends a section
// header early, "=" moves the split between name and value, and a leading ";", "#" or "[" turns a
// key line into a comment or a header.
void ValidarNomes(const QString& caminho, const QString& Secao, const QString& Chave)
{
    const QString secao = Secao.trimmed();
    if (secao.isEmpty() || TemQuebra(secao) || secao.contains(u']'))
        throw EKelvora(
            QStringLiteral("Nome de seção inválido para o arquivo %1: \"%2\".").arg(Nativo(caminho), Secao));
    const QString chave = Chave.trimmed();
    if (chave.isEmpty() || TemQuebra(chave) || chave.contains(u'=') || chave.startsWith(u';')
        || chave.startsWith(u'#') || chave.startsWith(u'['))
        throw EKelvora(
            QStringLiteral("Nome de chave inválido para o arquivo %1: \"%2\".").arg(Nativo(caminho), Chave));
}

/// Blanks at the ends and surrounding quotes would be lost on reading; quoting keeps them.
QString ValorGravado(const QString& valor)
{
    // Examples: " a" is written as " a" in quotes and reads back as " a". The quoted text "x" is
    // written with two pairs of quotes and reads back as "x" with its quotes, since reading
    // removes one pair.
    const bool entreAspas = valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"');
    if (entreAspas || valor != valor.trimmed())
        return u'"' + valor + u'"';
    return valor;
}

/// Read-modify-write under the lock file; `alterar` returns false when nothing changed.
template<typename F>
void Alterar(const QString& caminho, F&& alterar)
{
    // The lock file sits beside the file. QLockFile releases it when trava goes out of scope,
    // whether after the commit, after an early return or on an exception.
    QLockFile trava(caminho + QStringLiteral(".lock"));
    // LockFailedError means another holder kept the lock for the whole wait. Any other lock
    // failure is reported as a write failure.
    if (!trava.tryLock(EsperaTravaMs)) {
        if (trava.error() == QLockFile::LockFailedError)
            throw EKelvora(QStringLiteral("O arquivo %1 está em uso por outro programa. Tente novamente.")
                               .arg(Nativo(caminho)));
        throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(Nativo(caminho)));
    }
    // The file is reloaded under the lock, so changes another process made since its last read are
    // kept. paraGravar makes an unreadable file an error, rather than an empty content that would
    // overwrite it.
    ConteudoIni conteudo = Carregar(caminho, true).value_or(ConteudoIni {});
    // Nothing changed: the file is left untouched, not even rewritten.
    if (!alterar(conteudo))
        return;
    const QByteArray bytes = Codificar(conteudo);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // partial write leaves the old file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(Nativo(caminho)));
}

} // namespace

TArquivoIni::TArquivoIni(QString caminho) : m_caminho(std::move(caminho))
{
}

// Every read reloads the file. A file that exists but cannot be opened gives Padrao, like a
// missing one.
QString TArquivoIni::LerTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const
{
    const std::optional<ConteudoIni> conteudo = Carregar(m_caminho, false);
    if (!conteudo)
        return Padrao;
    return Procurar(*conteudo, Secao, Chave).value_or(Padrao);
}

int TArquivoIni::LerInteiro(const QString& Secao, const QString& Chave, int Padrao) const
{
    const std::optional<ConteudoIni> conteudo = Carregar(m_caminho, false);
    if (!conteudo)
        return Padrao;
    const std::optional<QString> texto = Procurar(*conteudo, Secao, Chave);
    if (!texto)
        return Padrao;
    bool ok = false;
    // The text is read in base 10 after trimming: " 42 " gives 42, while "42x", "0x2A" or a number
    // outside int gives Padrao.
    const int valor = texto->trimmed().toInt(&ok, 10);
    return ok ? valor : Padrao;
}

void TArquivoIni::GravarTexto(const QString& Secao, const QString& Chave, const QString& Valor)
{
    // Names and value are checked before the lock is taken, so a refused call never touches the
    // file.
    ValidarNomes(m_caminho, Secao, Chave);
    if (TemQuebra(Valor))
        throw EKelvora(
            QStringLiteral("O valor da chave %1 não pode conter quebras de linha.").arg(Chave.trimmed()));
    // Quoting is decided once, outside the lock, and the same text is used for a replaced line or
    // a new one.
    const QString valor = ValorGravado(Valor);
    Alterar(m_caminho, [&](ConteudoIni& conteudo) {
        const QString chave = Chave.trimmed();
        qsizetype existente = -1;
        QString nomeExistente;
        // Only the first line of the key in the section is rewritten. Later duplicates stay, and
        // reads still return the first.
        PercorrerChaves(conteudo, Secao, [&](qsizetype i, const QString& nome, const QString&) {
            if (existente < 0 && MesmoNome(nome, chave)) {
                existente = i;
                nomeExistente = nome;
            }
        });
        if (existente >= 0) {
            // Same key spelling as the file had; only the value changes.
            conteudo.linhas[existente].texto = nomeExistente + u'=' + valor;
            return true;
        }
        // Key not found: it goes after the section's last non-blank line.
        const qsizetype posicao = PosicaoNovaChave(conteudo, Secao);
        if (posicao >= 0) {
            InserirLinha(conteudo, posicao, chave + u'=' + valor);
            return true;
        }
        // No such section: the header and then the key go at the end of the file. The first
        // InserirLinha also ends an unterminated last line.
        InserirLinha(conteudo, conteudo.linhas.size(), u'[' + Secao.trimmed() + u']');
        InserirLinha(conteudo, conteudo.linhas.size(), chave + u'=' + valor);
        return true;
    });
}

void TArquivoIni::GravarInteiro(const QString& Secao, const QString& Chave, int Valor)
{
    // Written as decimal text, the form LerInteiro reads back.
    GravarTexto(Secao, Chave, QString::number(Valor));
}

bool TArquivoIni::ExisteChave(const QString& Secao, const QString& Chave) const
{
    const std::optional<ConteudoIni> conteudo = Carregar(m_caminho, false);
    return conteudo && Procurar(*conteudo, Secao, Chave).has_value();
}

QStringList TArquivoIni::LerChaves(const QString& Secao) const
{
    QStringList chaves;
    const std::optional<ConteudoIni> conteudo = Carregar(m_caminho, false);
    if (!conteudo)
        return chaves;
    PercorrerChaves(*conteudo, Secao, [&](qsizetype, const QString& nome, const QString&) {
        // A duplicate key is listed once, under the spelling of its first occurrence.
        if (!chaves.contains(nome, Qt::CaseInsensitive))
            chaves.append(nome);
    });
    return chaves;
}

void TArquivoIni::ApagarChave(const QString& Secao, const QString& Chave)
{
    // A missing file needs no change, so neither the lock file nor an empty file is created.
    if (!QFile::exists(m_caminho))
        return;
    Alterar(m_caminho, [&](ConteudoIni& conteudo) {
        QList<qsizetype> remover;
        const QString chave = Chave.trimmed();
        PercorrerChaves(conteudo, Secao, [&](qsizetype i, const QString& nome, const QString&) {
            if (MesmoNome(nome, chave))
                remover.append(i);
        });
        // Lines are removed from the back, so the indexes still waiting to be removed stay valid.
        for (qsizetype k = remover.size() - 1; k >= 0; --k)
            conteudo.linhas.removeAt(remover[k]);
        // False when the key was not there, so Alterar writes nothing.
        return !remover.isEmpty();
    });
}

QString CaminhoTaluIni()
{
    // PastaAplicacao is asked on each call, so the next call sees a changed KELVORA_HOME.
    return PastaAplicacao() + QStringLiteral("TALU.INI");
}

QString LerTextoIni(const QString& Secao, const QString& Chave, const QString& Padrao)
{
    // Each free function builds a TArquivoIni for the current TALU.INI path and does one read or
    // one write.
    return TArquivoIni(CaminhoTaluIni()).LerTexto(Secao, Chave, Padrao);
}

int LerInteiroIni(const QString& Secao, const QString& Chave, int Padrao)
{
    return TArquivoIni(CaminhoTaluIni()).LerInteiro(Secao, Chave, Padrao);
}

void GravarTextoIni(const QString& Secao, const QString& Chave, const QString& Valor)
{
    TArquivoIni(CaminhoTaluIni()).GravarTexto(Secao, Chave, Valor);
}

void GravarInteiroIni(const QString& Secao, const QString& Chave, int Valor)
{
    TArquivoIni(CaminhoTaluIni()).GravarInteiro(Secao, Chave, Valor);
}
