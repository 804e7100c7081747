"""The maker's server as a hostile case needs it, on the loopback of a network
namespace of its own: a release page server that answers with a given page
or accepts and never answers, and a name server that takes every query and
answers none. Runs until killed.

Usage: servers.py answer PAGE_FILE | silent | dns-black-hole | none
"""
import socket
import sys
import threading


def answer(page):
    listener = socket.create_server(("127.0.0.1", 80))
    while True:
        client, _ = listener.accept()
        client.recv(65536)
        client.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page)
        client.close()


def silent():
    listener = socket.create_server(("127.0.0.1", 80))
    held = []
    while True:
        client, _ = listener.accept()
        held.append(client)  # never read, never answered, never closed


def dns_black_hole():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 53))
    while True:
        server.recvfrom(65536)


mode = sys.argv[1]
if mode == "answer":
    with open(sys.argv[2], "rb") as page:
        answer(page.read())
elif mode == "silent":
    silent()
elif mode == "dns-black-hole":
    dns_black_hole()
else:
    threading.Event().wait()
