| Three loops that stand for the kinds of work the game's code does, each ending with a jump into the OS
| area (where the benchmark's OS double stops the machine). The benchmark runs each through the
| dispatcher and compares it with the same loop written in plain C++.

| Bytecode dispatch, as the script interpreter does it: A3 the bytecode, A2 the offset table of the
| handlers, D7 the number of statements. Each statement is a JSR through the table to a handler that
| ends with RTS: two exits to the dispatcher per statement, nine instructions.
	at	0x40008
R_040008:
	moveq	#0,d0
	move.b	(a3)+,d0
	add.w	d0,d0
	move.w	0(a2,d0.w),d1
	jsr	0(a2,d1.w)
back_040016:
	subq.l	#1,d7
	bne.b	R_040008
	jmp	0xf00000

R_040020:
	addq.w	#1,d2
	rts
R_040024:
	add.w	d2,d3
	rts
R_040028:
	eor.w	d3,d4
	rts
R_04002c:
	swap	d5
	rts

| Copy and checksum: 64 KB from A0 to A1, long by long, with the sum of the longs in D1; four
| instructions a turn.
R_040030:
	move.w	#0x3fff,d7
loop_040034:
	move.l	(a0)+,d0
	move.l	d0,(a1)+
	add.l	d0,d1
	dbra	d7,loop_040034
	jmp	0xf00000

| Arithmetic: multiply, divide, shifts by immediate and register counts, compare and branch; D7 + 1
| turns of fourteen instructions (both ways through the branch are the same length).
R_040044:
	move.w	#0x0fff,d7
loop_040048:
	move.w	d2,d0
	mulu.w	#0x0123,d0
div_04004e:
	divu.w	d3,d0
	move.l	d0,d1
	swap	d1
	asl.w	#3,d1
	lsr.l	d4,d0
	eor.w	d1,d0
	add.w	d0,d2
	cmp.w	d5,d2
	bls.b	2f
	sub.w	d5,d2
	bra.b	3f
2:	asl.l	d4,d6
	add.w	d6,d2
3:	dbra	d7,loop_040048
	jmp	0xf00000

| The handlers of the dispatch loop, codes 0 to 3.
	dispatch_table ops, 4
	handler	R_040020
	handler	R_040024
	handler	R_040028
	handler	R_04002c
