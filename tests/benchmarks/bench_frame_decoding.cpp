/*
 * Times the decoding of 1000 NUL-terminated JSON reply frames through FrameDecoder, with and
 * without log lines, beside a bare QJsonDocument parse of the same texts. The frames are built
 * once into one shared byte buffer, and every benchmark walks their recorded offsets and lengths.
 */
#include "benchmarkmain.h"
#include "framedecoder.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

// Reply frames as the driver sends them: short answers and power downloads of 16 records.
struct ReplyFrames
{
    QByteArray bytes;
    std::vector<std::pair<int, int>> frames; // offset and length of the text before each NUL

    ReplyFrames()
    {
        const QByteArray record = "01 0000012345 0000001234 0000000123 0000000012 0100 255 000";
        for (int i = 0; i < 1000; ++i) {
            const QByteArray id = QUuid::createUuid().toByteArray();
            QByteArray text = "{\"id\":\"" + id + "\",\"ch\":" + QByteArray::number(i % 4)
                              + ",\"tm\":" + QByteArray::number(1000 * i + 7) + ",\"result\":";
            // Every fourth reply (i = 0, 4, 8, …), so 250 of the 1000 frames, is a download of 16
            // copies of the record. The others carry the small number i % 101.
            if (i % 4 == 0) {
                text += '[';
                for (int r = 0; r < 16; ++r)
                    text += (r ? ",\"" : "\"") + record + '"';
                text += ']';
            } else {
                text += QByteArray::number(i % 101);
            }
            text += '}';
            // The offset is taken before the append, so it points at the frame's first byte. The
            // length leaves out the NUL added below.
            frames.emplace_back(bytes.size(), text.size());
            bytes += text;
            bytes += '\0';
        }
    }
};

const ReplyFrames& replyFrames()
{
    // Built on the first call, which happens before any timed loop, so the random ids and string
    // building are never timed.
    static const ReplyFrames frames;
    return frames;
}

void decodeAll(benchmark::State& state, bool withLogLine)
{
    const ReplyFrames& input = replyFrames();
    for (auto _ : state) {
        for (const auto& [offset, length] : input.frames) {
            FrameDecoder::Frame frame =
                FrameDecoder::decode(input.bytes.constData() + offset, std::size_t(length) + 1, withLogLine);
            benchmark::DoNotOptimize(frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(input.frames.size()));
    // The byte count includes the NUL after each frame.
    state.SetBytesProcessed(state.iterations() * input.bytes.size());
}

// As the link decodes while nobody watches the traffic.
void linkDecoding(benchmark::State& state)
{
    decodeAll(state, false);
}

// As the link decodes while the traffic monitor is open.
void linkDecodingWithLogLines(benchmark::State& state)
{
    decodeAll(state, true);
}

void bareJsonParse(benchmark::State& state)
{
    const ReplyFrames& input = replyFrames();
    for (auto _ : state) {
        for (const auto& [offset, length] : input.frames) {
            QJsonDocument document =
                QJsonDocument::fromJson(QByteArray::fromRawData(input.bytes.constData() + offset, length));
            benchmark::DoNotOptimize(document);
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(input.frames.size()));
    state.SetBytesProcessed(state.iterations() * input.bytes.size());
}

} // namespace

BENCHMARK(linkDecoding);
BENCHMARK(linkDecodingWithLogLines);
BENCHMARK(bareJsonParse);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
