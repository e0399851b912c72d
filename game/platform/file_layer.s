| The game's file layer: its one way to files, over the dos wrappers. It keeps one open file, named by
| the dos handle in g_file_handle, and never reports a failure to its caller: a failed operation calls
| the error stop with its file error number, and the code after that call would try the operation again
| (the error stop does not come back). Its callers are the resource loader, the sound set-up's read of
| "BLANC.SND" and the scripts' file statements.

| Open of the name at A0 by the flags in D0.w. Bit 8: a missing file is created, an existing one is
| looked at again as for bit 9. Bit 9: a missing file is created, an existing one opened by the
| open-existing routine. Otherwise, and for bit 8 alone on an existing file, the plain open, whose
| failure is FATAL_OPEN. No other bit means anything: bit 10 is tested in the new handle, and what it
| leads to does nothing. D2 is kept; D0 carries nothing.
	at	0x474ae
R_0474ae:
	move.l	d2,-(a7)
	btst	#8,d0
	beq.b	1f
	bsr.w	R_047528
	bne.b	3f
1:	btst	#9,d0
	beq.b	2f
	bsr.w	R_047528
	bne.b	3f
	bsr.w	R_047584
	bra.b	9f
3:	clr.w	d0
	bsr.w	R_04755e
	bra.b	9f
2:	bsr.w	R_0414ce
	move.l	d0,g_file_handle.l
	bpl.b	4f
	move.w	#FATAL_OPEN,d0
	jsr	R_047848.l
	bra.b	2b
4:	btst	#10,d0
	beq.b	9f
	move.l	d0,-(a7)
	bsr.w	R_0414fe
	move.l	(a7)+,d0
9:	move.l	(a7)+,d2
	rts

| The existence test of the name at A0: Z set when the file exists, N set when it is missing; every
| register is kept.
	at	0x47528
R_047528:
	bsr.w	R_041502
	rts

| Close of the open file (with the wait after a write, see the close wrapper). The wrapper always answers
| 0, so FATAL_CLOSE is never raised. D0 is kept; D2 is 1004 after a wait. A close leaves g_file_handle
| as it was.
	at	0x47538
R_047538:
	movem.l	d0,-(a7)
	move.l	g_file_handle.l,d0
	bsr.w	R_04154e
	tst.l	d0
	movem.l	(a7)+,d0
	bpl.b	1f
	move.w	#FATAL_CLOSE,d0
	jsr	R_047848.l
	bra.b	R_047538
1:	rts

| Create of the file named at A0: a new file, which dos makes in the save folder. The open routine comes
| here only for a file the existence test reported missing, so nothing is ever emptied. No handle is
| FATAL_CREATE. D0 is kept (the flags do not matter here); the MOVEM that restores it leaves the
| condition codes of the handle's store.
	at	0x4755e
R_04755e:
	movem.l	d0,-(a7)
	ext.l	d0
	bsr.w	R_0415d2
	move.l	d0,g_file_handle.l
	movem.l	(a7)+,d0
	bpl.b	1f
	move.w	#FATAL_CREATE,d0
	jsr	R_047848.l
	bra.b	R_04755e
1:	rts

| Open of an existing file named at A0, for reading and writing. No handle is FATAL_CREATE. D0 is kept.
	at	0x47584
R_047584:
	movem.l	d0,-(a7)
	ext.l	d0
	bsr.w	R_0415ce
	move.l	d0,g_file_handle.l
	movem.l	(a7)+,d0
	bpl.b	1f
	move.w	#FATAL_CREATE,d0
	jsr	R_047848.l
	bra.b	R_047584
1:	rts
	.word	0

| file_delete: delete of the file named at A0. A delete that dos refuses (a missing file, or one that
| lies only in the game folder) is FATAL_DELETE; one it carries out answers D0 = 0.
E_0475aa:
	bsr.w	R_041602
	tst.l	d0
	bmi.b	1f
	rts
1:	move.w	#FATAL_DELETE,d0
	jsr	R_047848.l
	bra.b	E_0475aa

| Read of D1.l bytes from the open file to A1. A short read (the end of the file) is no failure and is
| not reported; dos's -1 is FATAL_READ. Every register is kept.
	at	0x475c2
R_0475c2:
	movem.l	d0-d7/a0-a6,-(a7)
	move.l	g_file_handle.l,d0
	bsr.w	R_041620
	tst.l	d0
	movem.l	(a7)+,d0-d7/a0-a6
	bpl.b	1f
	move.w	#FATAL_READ,d0
	jsr	R_047848.l
	bra.b	R_0475c2
1:	rts

| Write of D1.l bytes from A1 to the open file, after the save-disk check. A negative answer is
| FATAL_WRITE; a short count is not reported. D0, D2-D3 and A1 are kept; D1 is g_file_handle.
	at	0x475e8
R_0475e8:
	movem.l	d0,-(a7)
	move.l	g_file_handle.l,d0
	bsr.w	R_041642
	tst.l	d0
	movem.l	(a7)+,d0
	bpl.b	1f
	move.w	#FATAL_WRITE,d0
	jsr	R_047848.l
	bra.b	R_0475e8
1:	rts
