#!/usr/bin/python3
"""A real SMTP server for the mail tests (aiosmtpd), on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens. Every message it accepts is parsed with Python's email
package and written to OUTDIR as NNN.json: the envelope, the decoded subject, sender and body,
the raw headers and the raw message. Every AUTH attempt is appended to OUTDIR/auth.log.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Handler:
    def __init__(self, outdir, reject, implicit_tls):
        self.outdir = outdir
        self.implicit_tls = implicit_tls
        self.reject = set(reject)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.reject:
            return "550 5.1.1 Mailbox onbekend: " + address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        self.count += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "date": message.get("Date").__str__() if message.get("Date") else "",
            "raw_date": next((v for k, v in email.message_from_bytes(raw).items()
                              if k.lower() == "date"), ""),
            "x_mailer": str(message["X-Mailer"]),
            "header_names": [k for k in email.message_from_bytes(raw).keys()],
            "body": body.get_content().replace("\r\n", "\n") if body is not None else "",
            "charset": message.get_content_charset() or "",
            "raw": raw.decode("ascii", "replace"),
            "tls": session.ssl is not None or self.implicit_tls,
            "authenticated": bool(session.authenticated),
        }
        with open(os.path.join(self.outdir, "%03d.json" % self.count), "w") as out:
            json.dump(record, out)
        return "250 2.0.0 Bericht aangenomen"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--tls", choices=["none", "starttls", "ssl"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--login", help="USER:PASSWORD the server accepts")
    parser.add_argument("--auth-in-clear", action="store_true",
                        help="offer AUTH before TLS as well")
    parser.add_argument("--reject", action="append", default=[])
    args = parser.parse_args()

    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(args.outdir, "auth.log"), "a") as log:
            log.write("%s %s tls=%s\n" % (mechanism, auth_data.login.decode(),
                                          session.ssl is not None or args.tls == "ssl"))
        user, _, password = (args.login or "").partition(":")
        ok = auth_data.login.decode() == user and auth_data.password.decode() == password
        return AuthResult(success=ok, handled=False)

    handler = Handler(args.outdir, args.reject, args.tls == "ssl")

    def factory():
        kwargs = {}
        if args.login or args.auth_in_clear:
            kwargs["authenticator"] = authenticate
            # aiosmtpd counts only STARTTLS as TLS; a TLS listener is encrypted from the start.
            kwargs["auth_require_tls"] = not args.auth_in_clear and args.tls != "ssl"
        if args.tls == "starttls":
            kwargs["tls_context"] = context
            kwargs["require_starttls"] = True
        return SMTP(handler, hostname="testserver", **kwargs)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    port = free_port()
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=port, ssl=context if args.tls == "ssl" else None))
    print("PORT %d" % port, flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
