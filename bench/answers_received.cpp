#include "bench/bench_support.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The answers this process has waited for from a server so far (round
// trips): the data segments its TCP connections received, one per answer
// (each far below the loopback's segment size; requests put off by the
// client go out with the next one and are answered with it). None for the
// embedded engine.
qint64 answersReceived()
{
    qint64 received = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        tcp_info info {};
        socklen_t size = sizeof info;
        if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0)
            received += info.tcpi_data_segs_in;
    }
    return received;
}
