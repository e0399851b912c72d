| The file statements: a script opens, reads, writes, closes, touches and deletes files through the
| game's file layer. Names are taken as written and handed to dos unchanged. A saved game is exactly what
| the script writes, in its order: words, inline strings with their NUL, and blocks of the instance's
| own memory; nothing is added, and reading it back is the script's business. Every failure stops the
| game inside the file layer. The handlers that end in a file-layer routine jump to it, so its return
| goes straight back to the statement loop.

| $70 FOPEN str0 w16: open the named file with the flags word.
	at	0x458e4
R_0458e4:
	movea.l	a3,a0
1:	tst.b	(a3)+
	bne.b	1b
	move.w	(a3)+,d0
	bra.w	R_0474ae

| $71 FCLOSE: close the open file (the first close after a write waits 400 ticks).
	.org	0x458f4
R_0458f4:
	bra.w	R_047538

| $72 FTOUCH str0 w16: makes sure the named file exists, whatever the word says, then closes it. A
| missing file is created; an existing one is opened as it is, since the create routine makes a new,
| empty file and a touch must leave an existing file unchanged. Both ways fail with FATAL_CREATE.
R_0458f8:
	movea.l	a3,a0
1:	tst.b	(a3)+
	bne.b	1b
	addq.l	#2,a3				| the word
	move.w	#OPEN_EXISTING_OR_CREATE,d0
	bsr.w	R_0474ae
	bra.w	R_047538

| $73 FDELETE str0: delete the named file.
	.org	0x4590e
R_04590e:
	movea.l	a3,a0
1:	tst.b	(a3)+
	bne.b	1b
	bra.w	E_0475aa

| $74 FREADW D: two bytes from the open file, stored as a big-endian word. They pass through the first
| word of the header buffer, so at the end of the file the destination gets what that word held before.
R_045918:
	lea	g_header_buffer.l,a1
	moveq	#2,d1
	bsr.w	R_0475c2
	move.w	(a1),d7
	bra.w	R_0422ee

| $75 FWRITEW E: the low word of E, high byte first, through the header buffer's first word.
	.org	0x4592e
R_04592e:
	bsr.w	R_045eba
	lea	g_header_buffer.l,a1
	move.w	d7,(a1)
	moveq	#2,d1
	bra.w	R_0475e8

| $76 FWRITES str0: the inline string and its NUL, straight from the bytecode.
	.org	0x45946
R_045946:
	movea.l	a3,a1
	moveq	#0,d1
1:	addq.l	#1,d1
	tst.b	(a3)+
	bne.b	1b
	bra.w	R_0475e8

| $77 FREADV w16 w16: count (the second word, unsigned) bytes from the open file to A6 + offset (the
| first, signed). A block past the end of the file keeps what it held beyond what remains.
	.org	0x45956
R_045956:
	move.w	(a3)+,d0
	moveq	#0,d1
	move.w	(a3)+,d1
	lea	0(a6,d0.w),a1
	bra.w	R_0475c2

| $78 FWRITEV w16 w16: count bytes from A6 + offset to the open file, as they lie in memory.
	.org	0x4596e
R_04596e:
	move.w	(a3)+,d0
	moveq	#0,d1
	move.w	(a3)+,d1
	lea	0(a6,d0.w),a1
	bra.w	R_0475e8
	.org	0x45986
