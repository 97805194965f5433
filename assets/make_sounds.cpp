// Makes the program's two sounds as plain 16-bit PCM WAV files:
// seikai.wav, a short bright two-note chime; matigai.wav, a soft low buzz.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each sound is computed as a vector of doubles around zero at this rate, then write_wav turns it
// into one mono file. The header and the samples share the rate, so changing it keeps pitch and
// length.
constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

// Bytes go out lowest first by shifting, as WAV requires, whatever the host's byte order.
void put32(std::ofstream& o, uint32_t v) { for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF)); }
void put16(std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v & 0xFF)); o.put(static_cast<char>(v >> 8)); }

bool write_wav(const std::string& path, const std::vector<double>& samples)
{
    std::ofstream o(path, std::ios::binary);
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    o.write("RIFF", 4); put32(o, 36 + data_bytes); o.write("WAVE", 4);
    o.write("fmt ", 4); put32(o, 16); put16(o, 1); put16(o, 1);
    put32(o, rate); put32(o, rate * 2); put16(o, 2); put16(o, 16);
    o.write("data", 4); put32(o, data_bytes);
    for (double s : samples) {
        // Clamped before scaling, so the result stays within ±32000 and fits 16 bits.
        const double c = std::fmax(-1.0, std::fmin(1.0, s));
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32000))));
    }
    return static_cast<bool>(o);
}

std::vector<double> chime()
{
    std::vector<double> s(static_cast<size_t>(rate * 0.6), 0.0);
    const struct { double start, freq; } notes[] = {{0.0, 1318.5}, {0.12, 1760.0}};
    for (const auto& n : notes) {
        for (size_t i = static_cast<size_t>(n.start * rate); i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate - n.start;
            const double attack = std::fmin(1.0, t / 0.004);
            const double env = attack * std::exp(-t * 7.0);
            // Added, not assigned: the second note starts while the first still rings. Each peaks
            // below 0.35 × 1.3 = 0.455, so both together stay under 1.
            s[i] += 0.35 * env * (std::sin(2 * pi * n.freq * t) + 0.3 * std::sin(4 * pi * n.freq * t));
        }
    }
    return s;
}

std::vector<double> buzz()
{
    std::vector<double> s(static_cast<size_t>(rate * 0.45), 0.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises over 20 ms and falls to zero over the last 80 ms, so neither end clicks.
        const double env = std::fmin(1.0, t / 0.02) * std::fmin(1.0, (0.45 - t) / 0.08);
        // a few odd harmonics of a low note: buzzy but not harsh
        double v = 0;
        for (int h = 1; h <= 7; h += 2) v += std::sin(2 * pi * 140.0 * h * t) / h;
        s[i] = 0.4 * env * v;
    }
    return s;
}

}

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    // The folder must already exist; if the first file fails, the second is not tried.
    const bool ok = write_wav(dir + "/seikai.wav", chime()) && write_wav(dir + "/matigai.wav", buzz());
    return ok ? 0 : 1;
}
