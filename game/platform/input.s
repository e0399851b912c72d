| Keyboard reading.

| Waits until the key reader at $41310 reports a key and then until it reports none; answers the key in
| D0. Every turn calls the reader, which makes an OS call, so frames and interrupts go on while it waits.
	at	0x41144
R_041144:
	jsr	0x41310
	tst.b	d0
	beq.b	R_041144
	movem.l	d0,-(a7)
1:	jsr	0x41310
	tst.b	d0
	bne.b	1b
	movem.l	(a7)+,d0
	rts
