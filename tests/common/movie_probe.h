// Reads a written movie back with FFmpeg for the movie suites: the video stream's time scale,
// each sample's duration, the frame size and count, the user-data tags, the order of the
// top-level atoms and the first frame decoded to RGB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace zdtest {

struct MovieProbe {
    bool opened = false;
    std::string codec;
    int timeScale = 0;
    int width = 0, height = 0;
    std::vector<int64_t> durations;  // of every sample, in time-scale units
    std::map<std::string, std::string> tags;
    std::vector<std::string> atoms;  // the top-level atoms in file order
    std::vector<uint8_t> firstFrameRgb;
};

inline std::vector<std::string> MovieAtoms(const std::string& path) {
    std::vector<std::string> atoms;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return atoms;
    for (;;) {
        unsigned char h[16];
        if (std::fread(h, 1, 8, f) != 8)
            break;
        uint64_t size = (uint64_t(h[0]) << 24) | (h[1] << 16) | (h[2] << 8) | h[3];
        atoms.emplace_back(reinterpret_cast<char*>(h + 4), 4);
        uint64_t header = 8;
        if (size == 1) {
            if (std::fread(h + 8, 1, 8, f) != 8)
                break;
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = (size << 8) | h[i];
            header = 16;
        }
        if (size == 0 || size < header ||
            std::fseek(f, static_cast<long>(size - header), SEEK_CUR) != 0)
            break;
    }
    std::fclose(f);
    return atoms;
}

inline MovieProbe ProbeMovie(const std::string& path) {
    MovieProbe p;
    p.atoms = MovieAtoms(path);
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0)
        return p;
    if (avformat_find_stream_info(fmt, nullptr) < 0 || fmt->nb_streams < 1) {
        avformat_close_input(&fmt);
        return p;
    }
    p.opened = true;
    AVStream* st = fmt->streams[0];
    p.timeScale = st->time_base.den / (st->time_base.num ? st->time_base.num : 1);
    p.width = st->codecpar->width;
    p.height = st->codecpar->height;
    p.codec = avcodec_get_name(st->codecpar->codec_id);
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(fmt->metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
        p.tags[e->key] = e->value;
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    AVCodecContext* dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (dec && (avcodec_parameters_to_context(dec, st->codecpar) < 0 ||
                avcodec_open2(dec, codec, nullptr) < 0))
        avcodec_free_context(&dec);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == 0) {
            p.durations.push_back(pkt->duration);
            if (dec && p.firstFrameRgb.empty() && avcodec_send_packet(dec, pkt) >= 0 &&
                avcodec_receive_frame(dec, frame) >= 0) {
                SwsContext* sws = sws_getContext(
                    frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                    frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr,
                    nullptr);
                // swscale writes whole blocks: a padded buffer of aligned rows, then the rows.
                const int row = frame->width * 3;
                const int stride = (row + 63) / 64 * 64;
                std::vector<uint8_t> padded(static_cast<size_t>(stride) * (frame->height + 2));
                uint8_t* dst[1] = {padded.data()};
                const int dstStride[1] = {stride};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
                sws_freeContext(sws);
                for (int y = 0; y < frame->height; ++y)
                    p.firstFrameRgb.insert(p.firstFrameRgb.end(), padded.data() + y * stride,
                                           padded.data() + y * stride + row);
            }
        }
        av_packet_unref(pkt);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return p;
}

}  // namespace zdtest
